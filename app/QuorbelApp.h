#pragma once
// The application object: runs the main dialog modally, then ends.
#include "platform/WinApp.h"

class CQuorbelApp : public CWinApp {
  DECLARE_MESSAGE_MAP()

 public:
  CQuorbelApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;
};

extern CQuorbelApp theApp;
