// Start as the dialog runs it: its controls during the walk and at the
// closing box, the box itself, and OK, the close box, a quit request and a
// handler without memory as the window's own dispatch brings them to the scan.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/HeldClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempFolder.h"
#include "support/AllocationFault.h"

namespace {

// The main dialog with two more messages: one answered from inside a running
// walk with what the controls look like then, one whose handler needs more
// memory than a test may leave it.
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
  } seen;
  LRESULT OnProbe(WPARAM, LPARAM) {
    seen.probed = true;
    seen.driveListEnabled = m_comboDrive.IsWindowEnabled();
    seen.startEnabled = m_btnStart.IsWindowEnabled();
    seen.openEnabled = m_btnOpen.IsWindowEnabled();
    seen.reportOpen = static_cast<bool>(m_scan.m_reportFile);
    return 0;
  }

  static constexpr std::uint32_t kHungry = platform::WM_USER + 8;
  static constexpr std::size_t kHungryBytes = 16 * 1024 * 1024;
  LRESULT OnHungry(WPARAM, LPARAM) {
    std::vector<char> block(kHungryBytes);
    return block[0];
  }
};

BEGIN_MESSAGE_MAP(ProbeDialog, CQuorbelDlg)
  ON_MESSAGE(kProbe, OnProbe)
  ON_MESSAGE(kHungry, OnHungry)
END_MESSAGE_MAP()

class DialogScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create());
    // Each test writes its report beside its own files, never to a shared one.
    dialog.m_scan.m_reportPath = CString(platform::testing::MakeScratchFolder() + u"\\Quorbel.html");
    DrainQueue();
    for (int i = 0; i < 3; ++i)
      drive.MakeFile(u"f" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".txt");
    dialog.m_comboDrive.SetCurSel(drive.letter() - u'C');
  }

  void TearDown() override {
    dialog.DestroyWindow();
    DrainQueue();
  }

  // Taken at the walk's first look, which the clock makes at its first entry.
  void PostForTheFirstLook(std::uint32_t message, std::uintptr_t wParam = 0) {
    platform::PostMessageW(dialog.m_hWnd, message, wParam, 0);
  }

  // Whatever creating the window queued is dealt with before the test posts.
  static void DrainQueue() {
    platform::Message message;
    for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE); ++i) {
      if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
    }
  }

  std::string Report() const {
    std::string bytes;
    EXPECT_TRUE(platform::testing::ReadWholeFile(dialog.m_scan.m_reportPath.str(), &bytes));
    return bytes;
  }

  platform::testing::FixtureDrive drive;
  platform::testing::MessageBoxRecorder boxes;
  // Past the interval at every reading: the walk looks at every entry.
  platform::testing::HeldClock clock{Scan::kProgressInterval};
  ProbeDialog dialog;
};

TEST_F(DialogScanTest, TheControlsAreOffDuringTheWalkAndBackWhenFinishedIsShown) {
  PostForTheFirstLook(ProbeDialog::kProbe);
  ProbeDialog::Seen atBox;
  boxes.WhenShown([&] {
    atBox.probed = true;
    atBox.driveListEnabled = dialog.m_comboDrive.IsWindowEnabled();
    atBox.startEnabled = dialog.m_btnStart.IsWindowEnabled();
    atBox.openEnabled = dialog.m_btnOpen.IsWindowEnabled();
    atBox.reportOpen = static_cast<bool>(dialog.m_scan.m_reportFile);
  });

  dialog.OnStart();
  boxes.WhenShown(nullptr);

  ASSERT_TRUE(dialog.seen.probed);
  EXPECT_FALSE(dialog.seen.driveListEnabled);
  EXPECT_FALSE(dialog.seen.startEnabled);
  EXPECT_FALSE(dialog.seen.openEnabled);
  EXPECT_TRUE(dialog.seen.reportOpen);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
  ASSERT_TRUE(atBox.probed);
  EXPECT_TRUE(atBox.driveListEnabled);
  EXPECT_TRUE(atBox.startEnabled);
  EXPECT_TRUE(atBox.openEnabled);
  EXPECT_FALSE(atBox.reportOpen);
  // The texts are the dialog's controls; the root as the walk had it.
  EXPECT_EQ(dialog.m_staticTotalFiles.GetWindowText().str(), u"3");
  EXPECT_EQ(dialog.m_staticFolder.GetWindowText().str(), u"");
  EXPECT_EQ(dialog.m_staticZipCount.GetWindowText().str(), u"0");
}

// OK, the close box and a quit request, each taken at the first look, stop
// the scan at its first entry with no box; the quit is handed on to the
// dialog's own loop, and the close box leaves the report empty.
TEST_F(DialogScanTest, OkTheCloseBoxAndAQuitRequestStopTheScanWithNoBox) {
  struct Case {
    const char* name;
    std::uint32_t message;
    std::uintptr_t wParam;
  };
  const Case cases[] = {
      {"OK", platform::WM_COMMAND, platform::MakeCommandWParam(platform::IDOK, platform::BN_CLICKED)},
      {"the close box", platform::WM_CLOSE, 0},
      {"a quit request", platform::WM_QUIT, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.m_scan.m_stop = 0;
    if (c.message == platform::WM_QUIT) platform::PostQuitMessage(static_cast<int>(c.wParam));
    else PostForTheFirstLook(c.message, c.wParam);

    dialog.OnStart();

    EXPECT_EQ(dialog.m_scan.m_stop, 1);
    EXPECT_EQ(dialog.m_scan.m_fileCount, 1);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(dialog.m_scan.m_reportFile);
    if (c.message == platform::WM_CLOSE) {
      EXPECT_EQ(Report(), "");
    }
    bool quitPending = false;
    platform::Message message;
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
      if (message.message != platform::WM_QUIT) continue;
      quitPending = true;
      EXPECT_EQ(message.wParam, c.wParam);
    }
    EXPECT_EQ(quitPending, c.message == platform::WM_QUIT);
  }
}

TEST_F(DialogScanTest, CloseTwiceClosesTheReportOnce) {
  dialog.m_scan.m_reportFile.reset(platform::CreateFileW(dialog.m_scan.m_reportPath, platform::GENERIC_WRITE,
                                                         platform::FILE_SHARE_READ, platform::CREATE_ALWAYS,
                                                         platform::FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(dialog.m_scan.m_reportFile);
  dialog.OnClose();
  EXPECT_FALSE(dialog.m_scan.m_reportFile);
  dialog.OnClose();
  EXPECT_FALSE(dialog.m_scan.m_reportFile);
  EXPECT_EQ(dialog.m_scan.m_stop, 1);
}

// A handler that the walk's look ran out of memory in: the class library
// keeps the throw out of the system's dispatch and tells the dialog, whose
// scan goes on to its end and says the report could not be completed.
TEST_F(DialogScanTest, AHandlerWithoutMemoryDuringTheWalkEndsTheScanAsAShortage) {
  PostForTheFirstLook(ProbeDialog::kHungry);

  testing_memory::FailAllocationsFrom(ProbeDialog::kHungryBytes);
  dialog.OnStart();
  testing_memory::StopFailingAllocations();

  EXPECT_EQ(dialog.m_scan.m_fileCount, 3);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_NE(boxes.texts()[0], u"Finished");
  EXPECT_NE(boxes.texts()[0].find(dialog.m_scan.m_reportPath.str()), std::u16string::npos);
  EXPECT_EQ(Report(), "");

  dialog.OnStart();
  EXPECT_EQ(boxes.texts().back(), u"Finished");
}

// A box is the system's: it shows however little memory the program has
// left, and the scan's closing box is recorded in room made before.
TEST_F(DialogScanTest, TheClosingBoxShowsWithoutMemory) {
  boxes.WhenShown([] { testing_memory::FailAllocationsFrom(1); });
  dialog.OnStart();
  testing_memory::StopFailingAllocations();
  boxes.WhenShown(nullptr);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
}

}  // namespace
