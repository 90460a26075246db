#pragma once
// The application object and the program's entry into it.
#include "platform/Wnd.h"

class CWinApp : public CCmdTarget {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CWinApp(const char16_t* appName = nullptr);
  ~CWinApp() override;

  // Called once at start-up; FALSE ends the program without a message loop.
  virtual BOOL InitInstance();
  // The program's run after a TRUE InitInstance (this system never has one).
  virtual int Run();

  BOOL Enable3dControls() { return TRUE; }
  void OnHelp() {}

  const char16_t* m_pszAppName;
  CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
void AfxEnableControlContainer();

// A modal box with the text and an OK button, owned as a modal dialog is
// (CWnd::GetSafeOwner with no parent).
int AfxMessageBox(const char16_t* text, UINT type = platform::MB_OK, UINT helpId = 0);

// The class library's entry: InitInstance, then Run only if it said TRUE.
int AfxWinMain();
