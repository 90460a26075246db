#pragma once
// A main dialog with its controls, a fixture drive to scan and a recorder for
// the boxes a scan shows.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/MemoryShortage.h"
#include "platform/UniqueHandle.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/HeldClock.h"
#include "platform/testing/MessageBoxRecorder.h"

// The scan's ends by name, in what a failing test prints.
inline void PrintTo(ScanEnd end, std::ostream* out) {
  static const char* const names[] = {"finished",   "stopped",       "drive unread",
                                      "drive lost", "out of memory", "report not written"};
  static_assert(sizeof names / sizeof names[0] == kScanEndCount, "a name for every end");
  *out << names[static_cast<int>(end)];
}

// The main dialog with one more message, answered from inside a running walk
// with what the controls and the report file look like then.
class ProbeDialog : public CQuorbelDlg {
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr std::uint32_t kProbe = platform::WM_USER + 7;
  struct Seen {
    bool probed = false;
    bool driveListEnabled = true;
    bool startEnabled = true;
    bool openEnabled = true;
    bool reportOpen = false;
    // Whether another program could open the report for reading then.
    bool reportReadable = false;
  } seen;

  // A message whose handler needs more memory than a test may leave it.
  static constexpr std::uint32_t kHungry = platform::WM_USER + 8;
  static constexpr std::size_t kHungryBytes = 16 * 1024 * 1024;
  LRESULT OnHungry(WPARAM, LPARAM) {
    std::vector<char> block(kHungryBytes);
    return block[0];
  }

  // A message that runs the test's own step from inside the walk.
  static constexpr std::uint32_t kStep = platform::WM_USER + 9;
  std::function<void()> step;
  LRESULT OnStep(WPARAM, LPARAM) {
    if (step) step();
    return 0;
  }

  LRESULT OnProbe(WPARAM, LPARAM) {
    seen.probed = true;
    seen.driveListEnabled = m_comboDrive.IsWindowEnabled();
    seen.startEnabled = m_btnStart.IsWindowEnabled();
    seen.openEnabled = m_btnOpen.IsWindowEnabled();
    seen.reportOpen = static_cast<bool>(m_reportFile);
    platform::unique_hfile reader(platform::CreateFileW(
        m_reportPath, platform::GENERIC_READ, platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE,
        platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL));
    seen.reportReadable = static_cast<bool>(reader);
    return 0;
  }
};

class ScanDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create());
    // Each test writes its report beside its own files, never to a shared one.
    dialog.m_reportPath = CString(platform::testing::MakeScratchFolder() + u"\\Quorbel.html");
    // A shortage that an earlier test planted is not this walk's, as Start
    // forgets it.
    platform::ForgetMemoryShortage();
    DrainQueue();
  }

  void TearDown() override {
    dialog.DestroyWindow();
    DrainQueue();
  }

  void SelectDrive(char16_t letter) {
    ASSERT_GE(letter, u'C');
    ASSERT_LE(letter, u'Z');
    dialog.m_comboDrive.SetCurSel(letter - u'C');
  }

  // The analysis runs only while a report file is open, as during a scan.
  void OpenReportAsAScanDoes() {
    dialog.m_reportFile.reset(platform::CreateFileW(dialog.m_reportPath, platform::GENERIC_WRITE,
                                                    platform::FILE_SHARE_READ, platform::CREATE_ALWAYS,
                                                    platform::FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(dialog.m_reportFile);
  }

  static std::u16string Text(const CWnd& control) { return control.GetWindowText().str(); }

  // The walk looks at the window at every entry from now on.
  void LookAtEveryEntry() { clock.MoveEachReading(CQuorbelDlg::kProgressInterval); }

  // Posts so that the walk takes `message` at its entry number `entry` (1 is
  // the first): it looks at every entry, and takes a full look's worth of
  // messages each time, so fillers go first.
  void PostAtEntry(int entry, std::uint32_t message, std::uintptr_t wParam = 0) {
    LookAtEveryEntry();
    for (int i = 0; i < (entry - 1) * CQuorbelDlg::kMessagesPerLook; ++i)
      platform::PostMessageW(dialog.m_hWnd, platform::WM_NULL, 0, 0);
    platform::PostMessageW(dialog.m_hWnd, message, wParam, 0);
  }

  // Whatever creating the window queued is dealt with before the test posts.
  static void DrainQueue() {
    platform::Message message;
    for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE); ++i) {
      if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
    }
  }

  platform::testing::FixtureDrive drive;
  platform::testing::MessageBoxRecorder boxes;
  // The walk's clock never moves unless a test says so: the walk neither
  // looks at the window nor shows its progress before it ends.
  platform::testing::HeldClock clock;
  ProbeDialog dialog;
};
