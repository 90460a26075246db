/*
 * Records the application object as it is constructed and starts the program through that record.
 * AfxWinMain needs the object to exist already; without one it returns 0.
 */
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
  // An object that a later one has replaced leaves the newer pointer alone.
  if (theOnlyApp == this) theOnlyApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return 0; }

CWinApp* AfxGetApp() { return theOnlyApp; }

CWnd* AfxGetMainWnd() { return theOnlyApp ? theOnlyApp->m_pMainWnd : nullptr; }

void AfxEnableControlContainer() {}

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  if (!app->InitInstance()) return 0;
  return app->Run();
}
