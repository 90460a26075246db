// The HTML report of the statistics table.
#include "app/QuorbelDlg.h"

bool CQuorbelDlg::WriteReport() { return static_cast<bool>(m_reportFile); }
