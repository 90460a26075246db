#include "app/QuorbelApp.h"

#include "app/QuorbelDlg.h"
#include "platform/ErrorMode.h"

namespace {
// The class library's help command.
constexpr UINT ID_HELP = 0xE146;
}  // namespace

BEGIN_MESSAGE_MAP(CQuorbelApp, CWinApp)
  // Routed to the base's handler itself, which ON_COMMAND cannot name.
  {platform::WM_COMMAND, 0, ID_HELP, &afx::Call<CWinApp, &ThisClass::OnHelp>},
END_MESSAGE_MAP()

BOOL CQuorbelApp::InitInstance() {
  // A drive with no disk in it, or one that fails, is told in Quorbel's own
  // box alone: the system shows none of its own first. What was set already
  // (by whoever started the program) is kept.
  platform::SetErrorMode(platform::GetErrorMode() | platform::SEM_FAILCRITICALERRORS |
                         platform::SEM_NOOPENFILEERRORBOX);
  AfxEnableControlContainer();
  Enable3dControls();

  CQuorbelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog was the whole program: no message loop of our own.
  return FALSE;
}
