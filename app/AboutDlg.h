#pragma once
// The About box: everything it does is the base dialog's.
#include "platform/Dialog.h"
#include "res/resource.h"

class CAboutDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
};
