/*
 * Routes three test messages to ProbeDialog's handlers; unmatched ones fall to CQuorbelDlg's map.
 */
#include "ScanDialogFixture.h"

BEGIN_MESSAGE_MAP(ProbeDialog, CQuorbelDlg)
  ON_MESSAGE(kProbe, OnProbe)
  ON_MESSAGE(kHungry, OnHungry)
  ON_MESSAGE(kStep, OnStep)
END_MESSAGE_MAP()
