// The main dialog's shell: its report path, its first display, the system
// menu's About item, minimised painting, and the three ways its modal run ends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "platform/testing/ModalSteps.h"
#include "platform/testing/TempFolder.h"
#ifndef _WIN32
#include "platform/host/HostPaint.h"
#endif

namespace {

using platform::WindowHandle;

const std::u16string kAboutCaption = u"Quorbel 정보";

// Whatever creating or ending windows queued is dealt with before a test goes on.
void DrainQueue() {
  platform::Message message;
  for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE); ++i) {
    if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
  }
}

std::u16string TempFolderText() {
  char16_t temp[platform::MAX_PATH] = {};
  platform::GetTempPathW(platform::MAX_PATH, temp);
  return temp;
}

TEST(QuorbelDlgConstructionTest, TheReportGoesToTheTemporaryFolderWithoutItsTrailingBackslash) {
  std::u16string folder = TempFolderText();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(folder.back(), u'\\');
  while (!folder.empty() && folder.back() == u'\\') folder.pop_back();

  CQuorbelDlg dialog;
  EXPECT_EQ(dialog.m_reportPath.str(), folder + u"\\Quorbel.html");
  EXPECT_EQ(dialog.m_stop, 0);
  EXPECT_EQ(dialog.m_fileCount, 0);
  EXPECT_EQ(dialog.m_zipCount, 0);
  EXPECT_FALSE(dialog.m_reportFile);
  EXPECT_NE(dialog.m_hIcon, nullptr);  // the group icon 128 of the resources
}

TEST(QuorbelDlgConstructionTest, WithoutATemporaryFolderTheReportGoesToTheRootOfC) {
  platform::testing::MissingTempFolder missing;
  if (!missing.active()) GTEST_SKIP() << "this target cannot hide its temporary folder";
  // Either no path at all, or one that does not exist.
  ASSERT_EQ(platform::GetFileAttributesW(TempFolderText().c_str()), platform::INVALID_FILE_ATTRIBUTES);

  CQuorbelDlg dialog;
  EXPECT_EQ(dialog.m_reportPath.str(), u"C:\\Quorbel.html");
}

// The main dialog with a record of the icon-erase message its painting sends.
class PaintProbeDialog : public CQuorbelDlg {
  DECLARE_MESSAGE_MAP()

 public:
  std::vector<WPARAM> iconErase;
  LRESULT OnIconEraseBackground(WPARAM wParam, LPARAM) {
    iconErase.push_back(wParam);
    return 1;
  }
};

BEGIN_MESSAGE_MAP(PaintProbeDialog, CQuorbelDlg)
  ON_MESSAGE(platform::WM_ICONERASEBKGND, OnIconEraseBackground)
END_MESSAGE_MAP()

class QuorbelDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create());
    DrainQueue();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    DrainQueue();
  }

  // Sends the system command; true when an About box opened (and was
  // ended with its OK) while the command was handled.
  bool AboutOpenedBy(std::uintptr_t command) {
    bool opened = false;
    {
      platform::testing::WhileModal closeAbout([&] {
        WindowHandle about = platform::testing::FindDialog(kAboutCaption);
        if (!about) return true;
        opened = true;
        platform::PostMessageW(about, platform::WM_COMMAND,
                               platform::MakeCommandWParam(platform::IDOK, platform::BN_CLICKED), 0);
        return false;
      });
      platform::SendMessageW(dialog.m_hWnd, platform::WM_SYSCOMMAND, command, 0);
    }
    DrainQueue();
    return opened;
  }

  PaintProbeDialog dialog;
};

TEST_F(QuorbelDlgTest, FirstDisplayShowsDriveCOfTwentyFourAndTheReportPath) {
  EXPECT_EQ(dialog.m_comboDrive.GetCount(), 24);
  EXPECT_EQ(dialog.m_comboDrive.GetCurSel(), 0);
  CString first, last;
  dialog.m_comboDrive.GetLBText(0, first);
  dialog.m_comboDrive.GetLBText(23, last);
  EXPECT_EQ(first, u"C");
  EXPECT_EQ(last, u"Z");
  EXPECT_EQ(dialog.m_editOutput.GetWindowText(), dialog.m_reportPath);
}

TEST_F(QuorbelDlgTest, SystemMenuEndsWithASeparatorAndTheAboutItemInTheLanguageOfTheStrings) {
  platform::MenuHandle menu = platform::GetSystemMenu(dialog.m_hWnd, false);
  ASSERT_NE(menu, nullptr);
  const int count = platform::GetMenuItemCount(menu);
  ASSERT_GE(count, 2);
  EXPECT_TRUE(platform::IsMenuSeparator(menu, count - 2));
  EXPECT_EQ(platform::GetMenuItemID(menu, count - 1), static_cast<std::uint32_t>(IDM_ABOUTBOX));
  char16_t text[64] = {};
  platform::GetMenuStringW(menu, static_cast<std::uint32_t>(count - 1), text, 64, platform::MF_BYPOSITION);
  CString expected;
  expected.LoadString(IDS_ABOUTBOX);
  EXPECT_EQ(std::u16string(text), expected.str());  // unchanged: mnemonic and dots kept
  EXPECT_TRUE(expected == u"Quorbel 정보(&A)..." || expected == u"Quorbel About(&A)...") << expected.str().size();
  // Only one of each: the menu was extended once.
  int abouts = 0;
  for (int i = 0; i < count; ++i) abouts += platform::GetMenuItemID(menu, i) == IDM_ABOUTBOX;
  EXPECT_EQ(abouts, 1);
}

TEST_F(QuorbelDlgTest, EverySystemCommandOfTheAboutItemsSixteenOpensTheAboutBox) {
  for (std::uintptr_t command : {0x0010u, 0x0011u, 0x0018u, 0x001Fu}) {
    EXPECT_TRUE(AboutOpenedBy(command)) << std::hex << command;
  }
  EXPECT_EQ(dialog.m_stop, 0);
}

TEST_F(QuorbelDlgTest, OtherSystemCommandsGoToTheDefaultProcessing) {
  EXPECT_FALSE(AboutOpenedBy(0x0020));
  EXPECT_FALSE(AboutOpenedBy(0x0000));
  EXPECT_EQ(dialog.m_stop, 0);
  // The default processing of Close comes back as WM_CLOSE, which stops.
  EXPECT_FALSE(AboutOpenedBy(platform::SC_CLOSE));
  EXPECT_EQ(dialog.m_stop, 1);
}

TEST_F(QuorbelDlgTest, TheDragIconIsTheDialogsIcon) {
  ASSERT_NE(dialog.m_hIcon, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(platform::SendMessageW(dialog.m_hWnd, platform::WM_QUERYDRAGICON, 0, 0)),
            dialog.m_hIcon);
}

#ifndef _WIN32
TEST_F(QuorbelDlgTest, MinimisedPaintingCentresTheIconWithTruncatingDivision) {
  struct Case {
    int width, height, x, y;
  };
  // (width - 32 + 1) / 2: 36 gives 2; 28 gives -3 / 2, which is -1, not -2.
  for (const Case& c : {Case{36, 36, 2, 2}, Case{28, 33, -1, 1}, Case{32, 29, 0, -1}}) {
    platform::host::ClearPaintLog();
    dialog.iconErase.clear();
    platform::host::SetIconic(dialog.m_hWnd, true);
    platform::host::SetClientRect(dialog.m_hWnd, platform::Rect{10, 20, 10 + c.width, 20 + c.height});

    platform::SendMessageW(dialog.m_hWnd, platform::WM_PAINT, 0, 0);

    const auto& drawn = platform::host::DrawIconLog();
    ASSERT_EQ(drawn.size(), 1u) << c.width;
    EXPECT_EQ(drawn[0].x, c.x) << c.width;
    EXPECT_EQ(drawn[0].y, c.y) << c.height;
    EXPECT_EQ(drawn[0].icon, dialog.m_hIcon);
    // The background is erased first, into the same paint context.
    ASSERT_EQ(dialog.iconErase.size(), 1u);
    EXPECT_EQ(reinterpret_cast<platform::DeviceContext>(dialog.iconErase[0]), drawn[0].dc);
    EXPECT_EQ(platform::host::OpenPaintContexts(), 0);
  }
}

TEST_F(QuorbelDlgTest, PaintingWhileNotMinimisedIsLeftToTheDefault) {
  platform::host::ClearPaintLog();
  platform::host::SetIconic(dialog.m_hWnd, false);
  platform::host::SetClientRect(dialog.m_hWnd, platform::Rect{0, 0, 36, 36});
  platform::SendMessageW(dialog.m_hWnd, platform::WM_PAINT, 0, 0);
  EXPECT_TRUE(platform::host::DrawIconLog().empty());
  EXPECT_TRUE(dialog.iconErase.empty());
}
#else
TEST_F(QuorbelDlgTest, MinimisedPaintingCentresTheIconWithTruncatingDivision) {
  GTEST_SKIP() << "the minimised state and the client area belong to the window manager here; host tests them";
}
#endif

// How the modal run ends, and what each way does to the stop flag.
class QuorbelDlgModalTest : public ::testing::Test {
 protected:
  // Runs the dialog modally; `act` is done once from inside its loop.
  std::intptr_t RunModal(CQuorbelDlg& dialog, std::function<void(WindowHandle)> act) {
    bool done = false;
    int idle = 0;
    std::intptr_t result;
    {
      platform::testing::WhileModal once([&] {
        if (!done && dialog.m_hWnd) {
          done = true;
          act(dialog.m_hWnd);
        }
        // A run that does not end gives up, rather than hanging the test.
        return ++idle < 500;
      });
      result = dialog.DoModal();
    }
    DrainQueue();
    EXPECT_TRUE(done);
    EXPECT_EQ(dialog.m_hWnd, nullptr);  // the window is gone
    return result;
  }
};

TEST_F(QuorbelDlgModalTest, EscapeWhileIdleCancelsWithoutAStop) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       // In the drive list, which has the focus.
                       platform::PostMessageW(platform::GetDlgItem(hwnd, IDC_COMBO_DRIVE), platform::WM_KEYDOWN,
                                              platform::VK_ESCAPE, 1);
                     }),
            platform::IDCANCEL);
  EXPECT_EQ(dialog.m_stop, 0);
}

TEST_F(QuorbelDlgModalTest, ACloseRequestStopsAndCancels) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       // The caption's close box.
                       platform::PostMessageW(hwnd, platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
                     }),
            platform::IDCANCEL);
  EXPECT_EQ(dialog.m_stop, 1);
}

TEST_F(QuorbelDlgModalTest, OkStopsAndEndsWithOk) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       platform::PostMessageW(platform::GetDlgItem(hwnd, platform::IDOK), platform::BM_CLICK, 0,
                                              0);
                     }),
            platform::IDOK);
  EXPECT_EQ(dialog.m_stop, 1);
}

}  // namespace
