// The archive analysis: every entry of one .zip file into the statistics.
#include "app/QuorbelDlg.h"

void CQuorbelDlg::AnalyzeArchive(const char16_t* folder, const char16_t* fileName) {}
