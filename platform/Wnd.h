#pragma once
// Window wrappers: a CWnd holds a window handle it does not own; the control
// classes add their controls' operations.
#include "platform/CString.h"
#include "platform/CmdTarget.h"

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  void Attach(HWND hwnd) { m_hWnd = hwnd; }
  HWND Detach() {
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    return h;
  }

  void SetWindowText(const char16_t* text);
  void GetWindowText(CString& text) const;
  CString GetWindowText() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  std::uint32_t GetStyle() const;
  // Centres this top-level window over its owner (or the given window), or
  // on the work area when there is none or it is hidden or minimised; kept
  // inside the work area of that monitor.
  void CenterWindow(CWnd* alternateOwner = nullptr);

  // The owner for a modal box: the given parent, else the main window's last
  // active popup; never a control. When the top of that owner's chain is
  // another window, it is disabled too and handed back in topToEnable, for
  // the caller to enable again after the box.
  static HWND GetSafeOwner(HWND parent, HWND* topToEnable);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Routes a message to the handler of the message map. FALSE when there is
  // none, or when the handler asked for the default processing.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Asks for the platform's default processing of the message being handled.
  LRESULT Default();

  HWND m_hWnd = nullptr;

 private:
  bool* m_defaultRequested = nullptr;
};

class CButton : public CWnd {};
class CStatic : public CWnd {};
class CEdit : public CWnd {};

class CComboBox : public CWnd {
 public:
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int AddString(const char16_t* text);
  void GetLBText(int index, CString& text) const;
};

// The application's main window, or null. The application object (WinApp.h)
// sets it; the windows below it ask for it, to pick an owner.
CWnd* AfxGetMainWnd();
