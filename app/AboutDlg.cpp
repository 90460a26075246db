#include "app/AboutDlg.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

// Nothing to bind.
void CAboutDlg::DoDataExchange(CDataExchange*) {}
