#include "app/QuorbelApp.h"

#include "app/QuorbelDlg.h"

namespace {
// The class library's help command.
constexpr UINT ID_HELP = 0xE146;
}  // namespace

BEGIN_MESSAGE_MAP(CQuorbelApp, CWinApp)
  // Routed to the base's handler itself, which ON_COMMAND cannot name.
  {platform::WM_COMMAND, 0, ID_HELP, &afx::Call<CWinApp, &ThisClass::OnHelp>},
END_MESSAGE_MAP()

CQuorbelApp theApp;

BOOL CQuorbelApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControls();

  CQuorbelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog was the whole program: no message loop of our own.
  return FALSE;
}
