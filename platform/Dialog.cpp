#include "platform/Dialog.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/CodePage.h"
#include "platform/DialogTemplateOrigin.h"
#include "platform/Resources.h"
#include "platform/WindowPlacement.h"

using namespace platform;

namespace {
// The class library's code for "add a string" in initial list data.
constexpr std::uint16_t kDlgInitAddString = 0x0403;
}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOkCommand)
  ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  if (!exchange || !exchange->m_pDlgWnd) return;
  control.Attach(platform::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

std::intptr_t CDialog::DialogProcedure(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
  // The system called this: nothing may unwind into its code. A handler
  // that runs out of memory leaves the message unhandled, and its dialog is
  // told.
  try {
    return AnswerMessage(hwnd, message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    auto* dialog = message == WM_INITDIALOG ? reinterpret_cast<CDialog*>(lParam)
                                            : static_cast<CDialog*>(GetDialogUserData(hwnd));
    if (dialog) dialog->OnHandlerOutOfMemory();
    return 0;
  }
}

std::intptr_t CDialog::AnswerMessage(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    SetDialogUserData(hwnd, dialog);
    dialog->Attach(hwnd);
    Rect before{0, 0, 0, 0};
    GetWindowRect(hwnd, &before);
    const BOOL focusDefault = dialog->OnInitDialog();
    // Unless OnInitDialog destroyed the window.
    if (dialog->m_hWnd == hwnd) dialog->CentreAfterInit(before);
    return focusDefault;
  }
  auto* dialog = static_cast<CDialog*>(GetDialogUserData(hwnd));
  if (!dialog) return 0;
  if (message == WM_DESTROY) {
    SetDialogUserData(hwnd, nullptr);
    dialog->Detach();
    return 0;
  }
  LRESULT result = 0;
  if (!dialog->OnWndMsg(message, wParam, lParam, &result)) return 0;
  // Messages whose answer the dialog procedure returns directly.
  if (message == WM_QUERYDRAGICON) return result;
  SetDialogResult(hwnd, result);
  return 1;
}

std::intptr_t CDialog::DoModal() {
  // The dialog manager disables the owner until EndDialog, which enables and
  // activates it again; a further top-level window above it is ours to give back.
  HWND top = nullptr;
  HWND owner = GetSafeOwner(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &top);
  const std::intptr_t result = DialogBoxParamW(static_cast<int>(m_templateId), owner, &CDialog::DialogProcedure,
                                               reinterpret_cast<std::intptr_t>(this));
  if (top) platform::EnableWindow(top, true);
  return result;
}

BOOL CDialog::Create() {
  CWnd* main = AfxGetMainWnd();
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : main ? main->m_hWnd : nullptr;
  HWND hwnd = CreateDialogParamW(static_cast<int>(m_templateId), parent, &CDialog::DialogProcedure,
                                 reinterpret_cast<std::intptr_t>(this));
  return hwnd ? TRUE : FALSE;
}

void CDialog::DestroyWindow() {
  if (m_hWnd) platform::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

void CDialog::EndDialog(int result) {
  if (m_hWnd) platform::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  ExecuteDlgInit(m_templateId);
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::CheckAutoCenter() {
  ResourceBytes resource = FindResourceBytes(RT_DIALOG, m_templateId);
  return resource.data && TemplateWantsCentring(resource.data, resource.size) ? TRUE : FALSE;
}

void CDialog::CentreAfterInit(const Rect& before) {
  // Not one that OnInitDialog showed or moved itself, nor a child.
  if (IsWindowVisible(m_hWnd) || (GetStyle() & WS_CHILD)) return;
  Rect now{0, 0, 0, 0};
  if (!GetWindowRect(m_hWnd, &now) || now.left != before.left || now.top != before.top) return;
  // A modeless dialog beside an enabled owner stays where it is put.
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner && platform::IsWindowEnabled(owner)) return;
  if (!CheckAutoCenter()) return;
  CenterWindow();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

BOOL CDialog::ExecuteDlgInit(UINT templateId) {
  ResourceBytes resource = FindResourceBytes(RT_DLGINIT, templateId);
  if (!resource.data) return TRUE;
  const auto* p = static_cast<const unsigned char*>(resource.data);
  const unsigned char* end = p + resource.size;
  // Records: control id (16 bits), message (16), data length (32), data.
  while (end - p >= 2) {
    std::uint16_t control;
    std::memcpy(&control, p, 2);
    if (control == 0 || end - p < 8) break;
    std::uint16_t code;
    std::uint32_t length;
    std::memcpy(&code, p + 2, 2);
    std::memcpy(&length, p + 4, 4);
    p += 8;
    if (length > static_cast<std::uint32_t>(end - p)) break;
    if (code == kDlgInitAddString) {
      // The item text is single-byte text in the system's code page.
      const char* bytes = reinterpret_cast<const char*>(p);
      int n = static_cast<int>(strnlen(bytes, length));
      std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
      int units = n ? MultiByteToWideChar(CP_ACP, 0, bytes, n, text.data(), n + 1) : 0;
      text.resize(static_cast<std::size_t>(units > 0 ? units : 0));
      SendMessageW(platform::GetDlgItem(m_hWnd, control), CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(text.c_str()));
    }
    p += length;
  }
  return TRUE;
}
