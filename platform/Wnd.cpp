#include "platform/Wnd.h"

#include <string>

using namespace platform;

void CWnd::SetWindowText(const char16_t* text) { SetWindowTextW(m_hWnd, text ? text : u""); }

void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLengthW(m_hWnd);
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
  m_defaultRequested = &defaultRequested;
  BOOL handled = DispatchToMap(message, wParam, lParam, result);
  m_defaultRequested = outer;
  return handled && !defaultRequested ? TRUE : FALSE;
}

LRESULT CWnd::Default() {
  if (m_defaultRequested) *m_defaultRequested = true;
  return 0;
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int index) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::AddString(const char16_t* text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void CComboBox::GetLBText(int index, CString& text) const {
  LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length == CB_ERR || length < 0) {
    text.Empty();
    return;
  }
  std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
  LRESULT got = SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  text = CString(std::move(buffer));
}
