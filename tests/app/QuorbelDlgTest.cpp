// The main dialog's shell: its report path, its first display, the system
// menu's About item (owned and modal), minimised painting, where it opens,
// and the three ways its modal run ends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/Icon.h"
#include "platform/Menu.h"
#include "platform/Paint.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/Window.h"
#include "platform/WindowPlacement.h"
#include "platform/testing/ModalSteps.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::WindowHandle;

// The About box is Korean on a Korean system and English on every other.
std::u16string AboutCaption() {
  return platform::GetUserDefaultUILanguage() == 0x0412 ? u"Quorbel 정보" : u"About Quorbel";
}

// Whatever creating or ending windows queued is dealt with before a test goes on.
void DrainQueue() {
  platform::Message message;
  for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE); ++i) {
    if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
  }
}

platform::Rect WindowRect(WindowHandle window) {
  platform::Rect r{0, 0, 0, 0};
  EXPECT_TRUE(platform::GetWindowRect(window, &r));
  return r;
}

// Centred: the margins on either side differ by the odd pixel at most.
bool CentredOver(const platform::Rect& r, const platform::Rect& over) {
  const int dx = (r.left - over.left) - (over.right - r.right);
  const int dy = (r.top - over.top) - (over.bottom - r.bottom);
  return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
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
  EXPECT_EQ(dialog.m_scan.m_reportPath.str(), folder + u"\\Quorbel.html");
  EXPECT_EQ(dialog.m_scan.m_stop, 0);
  EXPECT_EQ(dialog.m_scan.m_fileCount, 0);
  EXPECT_EQ(dialog.m_scan.m_zipCount, 0);
  EXPECT_FALSE(dialog.m_scan.m_reportFile);
  EXPECT_NE(dialog.m_hIcon, nullptr);  // the group icon 128 of the resources
}

TEST(QuorbelDlgConstructionTest, WithoutATemporaryFolderTheReportGoesToTheRootOfC) {
  platform::testing::MissingTempFolder missing;
  if (!missing.active()) GTEST_SKIP() << "this target cannot hide its temporary folder";
  // Either no path at all, or one that does not exist.
  ASSERT_EQ(platform::GetFileAttributesW(TempFolderText().c_str()), platform::INVALID_FILE_ATTRIBUTES);

  CQuorbelDlg dialog;
  EXPECT_EQ(dialog.m_scan.m_reportPath.str(), u"C:\\Quorbel.html");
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
  // The main window, as the application's start-up makes it.
  void SetUp() override {
    app.m_pMainWnd = &dialog;
    ASSERT_TRUE(dialog.Create());
    DrainQueue();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    DrainQueue();
  }

  // What an About box met while it was open.
  struct About {
    bool opened = false;
    WindowHandle owner = nullptr;
    bool dialogEnabled = true;
    platform::Rect rect{0, 0, 0, 0};
  };

  // Sends the system command; tells whether an About box opened (it is
  // ended with its OK) while the command was handled, and what it met.
  About AboutOpenedBy(std::uintptr_t command) {
    About seen;
    {
      platform::testing::WhileModal closeAbout([&] {
        WindowHandle about = platform::testing::FindDialog(AboutCaption());
        if (!about) return true;
        seen.opened = true;
        seen.owner = platform::GetWindow(about, platform::GW_OWNER);
        seen.dialogEnabled = platform::IsWindowEnabled(dialog.m_hWnd);
        seen.rect = WindowRect(about);
        platform::PostMessageW(about, platform::WM_COMMAND,
                               platform::MakeCommandWParam(platform::IDOK, platform::BN_CLICKED), 0);
        return false;
      });
      platform::SendMessageW(dialog.m_hWnd, platform::WM_SYSCOMMAND, command, 0);
    }
    DrainQueue();
    return seen;
  }

  CWinApp app;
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
  EXPECT_EQ(dialog.m_editOutput.GetWindowText(), dialog.m_scan.m_reportPath);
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
    EXPECT_TRUE(AboutOpenedBy(command).opened) << std::hex << command;
  }
  EXPECT_EQ(dialog.m_scan.m_stop, 0);
}

TEST_F(QuorbelDlgTest, OtherSystemCommandsGoToTheDefaultProcessing) {
  EXPECT_FALSE(AboutOpenedBy(0x0020).opened);
  EXPECT_FALSE(AboutOpenedBy(0x0000).opened);
  EXPECT_EQ(dialog.m_scan.m_stop, 0);
  // The default processing of Close comes back as WM_CLOSE, which stops.
  EXPECT_FALSE(AboutOpenedBy(platform::SC_CLOSE).opened);
  EXPECT_EQ(dialog.m_scan.m_stop, 1);
}

TEST_F(QuorbelDlgTest, TheAboutBoxIsModalToTheDialogAndOpensCentredOverIt) {
  const About seen = AboutOpenedBy(IDM_ABOUTBOX);
  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(seen.owner, dialog.m_hWnd);
  EXPECT_FALSE(seen.dialogEnabled);
  EXPECT_TRUE(CentredOver(seen.rect, WindowRect(dialog.m_hWnd)));
  // Given back when the box ends.
  EXPECT_TRUE(platform::IsWindowEnabled(dialog.m_hWnd));
  if (platform::testing::ActivationIsThisThreadsOwn()) {
    EXPECT_EQ(platform::GetActiveWindow(), dialog.m_hWnd);
  }
}

TEST_F(QuorbelDlgTest, TheDialogsIconIsItsDragIconAndBothWindowIcons) {
  ASSERT_NE(dialog.m_hIcon, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(platform::SendMessageW(dialog.m_hWnd, platform::WM_QUERYDRAGICON, 0, 0)),
            dialog.m_hIcon);
  // The caption and the task switcher each show their own.
  for (std::uintptr_t kind : {platform::ICON_BIG, platform::ICON_SMALL}) {
    EXPECT_EQ(reinterpret_cast<HICON>(platform::SendMessageW(dialog.m_hWnd, platform::WM_GETICON, kind, 0)),
              dialog.m_hIcon)
        << kind;
  }
}

TEST(QuorbelDlgIconTest, TheMinimisedIconIsCentredWithTruncatingDivision) {
  struct Case {
    std::int32_t room, icon, offset;
  };
  // (room - icon + 1) / 2: 36 gives 2; 28 gives -3 / 2, which is -1, not -2.
  for (const Case& c : {Case{36, 32, 2}, Case{33, 32, 1}, Case{32, 32, 0}, Case{29, 32, -1}, Case{28, 32, -1},
                        Case{26, 32, -2}, Case{16, 16, 0}})
    EXPECT_EQ(CQuorbelDlg::IconOffset(c.room, c.icon), c.offset) << c.room << " " << c.icon;
}

// The system menu's commands that the dialog leaves to the system.
constexpr std::uintptr_t kMinimise = 0xF020;  // SC_MINIMIZE
constexpr std::uintptr_t kRestore = 0xF120;   // SC_RESTORE

// Where the icon goes is the offset's own case above: a minimised window's
// client area is the system's, and what is drawn there cannot be read back.
TEST_F(QuorbelDlgTest, MinimisedPaintingErasesTheIconsBackgroundInItsPaintContext) {
  platform::SendMessageW(dialog.m_hWnd, platform::WM_SYSCOMMAND, kMinimise, 0);
  ASSERT_TRUE(platform::IsIconic(dialog.m_hWnd));
  DrainQueue();
  dialog.iconErase.clear();
  platform::SendMessageW(dialog.m_hWnd, platform::WM_PAINT, 0, 0);
  ASSERT_EQ(dialog.iconErase.size(), 1u);
  EXPECT_NE(dialog.iconErase[0], 0u);
  platform::SendMessageW(dialog.m_hWnd, platform::WM_SYSCOMMAND, kRestore, 0);
  EXPECT_FALSE(platform::IsIconic(dialog.m_hWnd));
}

TEST_F(QuorbelDlgTest, PaintingWhileNotMinimisedIsLeftToTheDefault) {
  ASSERT_FALSE(platform::IsIconic(dialog.m_hWnd));
  dialog.iconErase.clear();
  platform::SendMessageW(dialog.m_hWnd, platform::WM_PAINT, 0, 0);
  EXPECT_TRUE(dialog.iconErase.empty());
}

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

TEST_F(QuorbelDlgModalTest, TheModalRunOpensCentredOnTheWorkAreaWithoutAnOwner) {
  CWinApp app;
  CQuorbelDlg dialog;
  app.m_pMainWnd = &dialog;
  platform::Rect rect{0, 0, 0, 0}, area{0, 0, 0, 0};
  WindowHandle owner = nullptr;
  RunModal(dialog, [&](WindowHandle hwnd) {
    rect = WindowRect(hwnd);
    owner = platform::GetWindow(hwnd, platform::GW_OWNER);
    EXPECT_TRUE(platform::GetMonitorWorkArea(hwnd, &area));
    platform::PostMessageW(platform::GetDlgItem(hwnd, platform::IDOK), platform::BM_CLICK, 0, 0);
  });
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(CentredOver(rect, area)) << rect.left << "," << rect.top;
  EXPECT_GT(rect.left, area.left);
}

TEST_F(QuorbelDlgModalTest, EscapeWhileIdleCancelsWithoutAStop) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       // In the drive list, which has the focus.
                       platform::PostMessageW(platform::GetDlgItem(hwnd, IDC_COMBO_DRIVE), platform::WM_KEYDOWN,
                                              platform::VK_ESCAPE, 1);
                     }),
            platform::IDCANCEL);
  EXPECT_EQ(dialog.m_scan.m_stop, 0);
}

TEST_F(QuorbelDlgModalTest, ACloseRequestStopsAndCancels) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       // The caption's close box.
                       platform::PostMessageW(hwnd, platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
                     }),
            platform::IDCANCEL);
  EXPECT_EQ(dialog.m_scan.m_stop, 1);
}

TEST_F(QuorbelDlgModalTest, OkStopsAndEndsWithOk) {
  CQuorbelDlg dialog;
  EXPECT_EQ(RunModal(dialog,
                     [](WindowHandle hwnd) {
                       platform::PostMessageW(platform::GetDlgItem(hwnd, platform::IDOK), platform::BM_CLICK, 0,
                                              0);
                     }),
            platform::IDOK);
  EXPECT_EQ(dialog.m_scan.m_stop, 1);
}

}  // namespace
