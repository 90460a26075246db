#include "platform/WinApp.h"

namespace {
CWinApp* theOnlyApp = nullptr;
// The class library's help command id.
constexpr UINT kIdHelp = 0xE146;
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(kIdHelp, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char16_t* appName) : m_pszAppName(appName) { theOnlyApp = this; }

CWinApp::~CWinApp() {
  if (theOnlyApp == this) theOnlyApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return 0; }

CWinApp* AfxGetApp() { return theOnlyApp; }

CWnd* AfxGetMainWnd() { return theOnlyApp ? theOnlyApp->m_pMainWnd : nullptr; }

void AfxEnableControlContainer() {}

int AfxMessageBox(const char16_t* text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  HWND top = nullptr;
  HWND owner = CWnd::GetSafeOwner(nullptr, &top);
  const char16_t* caption = app && app->m_pszAppName ? app->m_pszAppName : u"Quorbel";
  const int result = platform::MessageBoxW(owner, text, caption, type);
  if (top) platform::EnableWindow(top, true);
  return result;
}

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  if (!app->InitInstance()) return 0;
  return app->Run();
}
