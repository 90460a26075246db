#include "platform/Wnd.h"

#include <string>

#include "platform/Centring.h"
#include "platform/Paint.h"
#include "platform/WindowPlacement.h"

using namespace platform;

void CWnd::SetWindowText(const char16_t* text) { SetWindowTextW(m_hWnd, text ? text : u""); }

void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLengthW(m_hWnd);
  // One unit more than the length leaves room for the terminator: a length of 5 gives a buffer of
  // 6, and the resize to the 5 units copied drops the rest.
  std::u16string buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, u'\0');
  int got = GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  text = CString(std::move(buffer));
}

CString CWnd::GetWindowText() const {
  CString text;
  GetWindowText(text);
  return text;
}

BOOL CWnd::EnableWindow(BOOL enable) { return platform::EnableWindow(m_hWnd, enable != FALSE) ? TRUE : FALSE; }

BOOL CWnd::IsWindowEnabled() const { return platform::IsWindowEnabled(m_hWnd) ? TRUE : FALSE; }

std::uint32_t CWnd::GetStyle() const { return static_cast<std::uint32_t>(GetWindowLongW(m_hWnd, GWL_STYLE)); }

void CWnd::CenterWindow(CWnd* alternateOwner) {
  // Children would be centred in their parent's client area; this program
  // centres only its dialogs.
  if (GetStyle() & WS_CHILD) return;
  HWND over = alternateOwner ? alternateOwner->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
  if (over && (!IsWindowVisible(over) || IsIconic(over))) over = nullptr;

  Rect area{0, 0, 0, 0}, centre{0, 0, 0, 0}, self{0, 0, 0, 0};
  if (!GetWindowRect(m_hWnd, &self)) return;
  if (over) {
    if (!GetWindowRect(over, &centre) || !GetMonitorWorkArea(over, &area)) return;
  } else {
    CWnd* main = AfxGetMainWnd();
    if (!GetMonitorWorkArea(main ? main->m_hWnd : nullptr, &area)) return;
    centre = area;
  }
  const Origin origin = CentredOrigin(self, centre, area);
  // The sizes of -1 are ignored because of SWP_NOSIZE; only the position changes.
  SetWindowPos(m_hWnd, origin.x, origin.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CWnd::GetSafeOwner(HWND parent, HWND* topToEnable) {
  HWND owner = parent;
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    owner = main ? main->m_hWnd : nullptr;
  }
  // A popup cannot be owned by a control: the window it sits in owns it.
  while (owner && (static_cast<std::uint32_t>(GetWindowLongW(owner, GWL_STYLE)) & WS_CHILD))
    owner = GetParent(owner);
  HWND top = owner;
  // Climbs through parents and owners before owner may move to a popup below. If main window A
  // owns dialog B and B is the parent given, top becomes A while owner stays B, so A is disabled.
  for (HWND up = owner; up; up = GetParent(up)) top = up;
  // Without a parent, a box goes over the main window's popup that was active
  // last (the main window itself when it has none).
  if (!parent && owner) owner = GetLastActivePopup(owner);
  if (topToEnable) {
    *topToEnable = nullptr;
    // A window that is already disabled is not handed back, so the caller does not enable what
    // something else had disabled.
    if (top && top != owner && platform::IsWindowEnabled(top)) {
      platform::EnableWindow(top, false);
      *topToEnable = top;
    }
  }
  return owner;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return PostMessageW(m_hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Nested dispatch (the scan's walk runs handlers inside a handler) keeps its
  // own default request.
  bool defaultRequested = false;
  bool* outer = m_defaultRequested;
  // The flag lives on this call's stack, so the member must be put back before returning, or a
  // later Default would write through a dangling pointer.
  m_defaultRequested = &defaultRequested;
  BOOL handled = DispatchToMap(message, wParam, lParam, result);
  m_defaultRequested = outer;
  return handled && !defaultRequested ? TRUE : FALSE;
}

LRESULT CWnd::Default() {
  // This only records the request, which makes OnWndMsg return FALSE although a handler ran.
  // Outside a dispatch it has no effect.
  if (m_defaultRequested) *m_defaultRequested = true;
  return 0;
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

// An index of -1 clears the selection and still yields CB_ERR, so that result alone does not mean
// failure.
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::AddString(const char16_t* text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void CComboBox::GetLBText(int index, CString& text) const {
  LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  // An index out of range ends here with an empty text, before the length is used as a size.
  if (length == CB_ERR || length < 0) {
    text.Empty();
    return;
  }
  std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
  LRESULT got = SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  text = CString(std::move(buffer));
}
