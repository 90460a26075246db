#include "ScanDialogFixture.h"

BEGIN_MESSAGE_MAP(ProbeDialog, CQuorbelDlg)
  ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()
