// The program's message box: above the application object and the windows,
// so that neither of those needs the other's code.
#include "platform/WinApp.h"
#include "platform/Wnd.h"

int AfxMessageBox(const char16_t* text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  HWND top = nullptr;
  HWND owner = CWnd::GetSafeOwner(nullptr, &top);
  const char16_t* caption = app && app->m_pszAppName ? app->m_pszAppName : u"Quorbel";
  const int result = platform::MessageBoxW(owner, text, caption, type);
  if (top) platform::EnableWindow(top, true);
  return result;
}
