#pragma once
// A main dialog that runs a step of the test's at every entry of a walk: its
// message posts itself again each time it is handled, so one is always
// waiting when the walk looks at the window, which the fixture's clock makes
// it do at every entry (a look may run the step more than once).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/HeldClock.h"
#include "platform/testing/MessageBoxRecorder.h"

class StepDialog : public CQuorbelDlg {
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr std::uint32_t kStep = platform::WM_USER + 21;
  std::function<void()> step;

  void StartStepping() { platform::PostMessageW(m_hWnd, kStep, 0, 0); }
  LRESULT OnStep(WPARAM, LPARAM) {
    if (!step) return 0;
    step();
    platform::PostMessageW(m_hWnd, kStep, 0, 0);
    return 0;
  }
};

// A folder of the drive as the machine names it: Wine shows the machine's
// root as drive Z:.
inline std::filesystem::path Native(const platform::testing::FixtureDrive& drive,
                                    const std::string& relative = "") {
  std::string path = drive.nativeRoot() + (relative.empty() ? "" : "/" + relative);
#ifdef _WIN32
  for (char& c : path)
    if (c == '/') c = '\\';
  path = "Z:" + path;
#endif
  return std::filesystem::path(path);
}

class StepScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create());
    dialog.m_reportPath = CString(platform::testing::MakeScratchFolder() + u"\\Quorbel.html");
    DrainQueue();
  }

  void TearDown() override {
    dialog.step = nullptr;
    dialog.DestroyWindow();
    DrainQueue();
  }

  void SelectDrive(char16_t letter) { dialog.m_comboDrive.SetCurSel(letter - u'C'); }

  static void DrainQueue() {
    platform::Message message;
    for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE); ++i) {
      if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
    }
  }

  platform::testing::FixtureDrive drive;
  platform::testing::MessageBoxRecorder boxes;
  // Past the interval at every reading: the walk looks at every entry.
  platform::testing::HeldClock clock{CQuorbelDlg::kProgressInterval};
  StepDialog dialog;
};
