// Dialogs from the program's templates as the class library relies on them
// (the procedure's parameter, user data and results, modal and modeless
// runs, who owns a modal dialog and where it opens), and the message boxes
// that tests answer through the recorder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogTemplateOrigin.h"
#include "platform/Icon.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/Window.h"
#include "platform/WindowPlacement.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ModalSteps.h"
#include "res/resource.h"

namespace {

using namespace platform;
namespace fixture = platform::testing;

// What one dialog procedure saw; the procedure reaches it through the
// parameter at WM_INITDIALOG and through the dialog's user data after.
struct Seen {
  int inits = 0;
  int destroys = 0;
  int oks = 0;
  // What to do once initialised: end at once (through OK), or end after two
  // more trips through the queue, telling how many OKs came before.
  enum { kStay, kEndByOk, kEndByCount } end = kStay;
};

constexpr std::uint32_t kStep1 = WM_USER + 1;
constexpr std::uint32_t kStep2 = WM_USER + 2;

std::intptr_t Procedure(WindowHandle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    auto* seen = reinterpret_cast<Seen*>(lParam);
    SetDialogUserData(dialog, seen);
    ++seen->inits;
    if (seen->end == Seen::kEndByOk) PostMessageW(dialog, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
    if (seen->end == Seen::kEndByCount) PostMessageW(dialog, kStep1, 0, 0);
    return 1;
  }
  auto* seen = static_cast<Seen*>(GetDialogUserData(dialog));
  if (!seen) return 0;
  if (message == WM_COMMAND && (wParam & 0xFFFF) == IDOK) {
    ++seen->oks;
    if (seen->end == Seen::kEndByOk) EndDialog(dialog, 42);
    return 1;
  }
  if (message == kStep1) PostMessageW(dialog, kStep2, 0, 0);
  if (message == kStep2) EndDialog(dialog, seen->oks);
  if (message == WM_USER) {
    SetDialogResult(dialog, 77);
    return 1;
  }
  if (message == WM_DESTROY) ++seen->destroys;
  return 0;
}

TEST(DialogTest, AModalRunLastsUntilEndDialogAndGivesItsValue) {
  Seen seen;
  seen.end = Seen::kEndByOk;
  EXPECT_EQ(DialogBoxParamW(IDD_MAIN_DIALOG, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), 42);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(seen.destroys, 1);
  EXPECT_EQ(DialogBoxParamW(9999, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), -1);
}

TEST(MessageBoxTest, EachBoxIsRecordedAndAnsweredWithOk) {
  fixture::MessageBoxRecorder boxes;
  EXPECT_EQ(MessageBoxW(nullptr, u"Finished", u"Quorbel", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"Second", u"Quorbel", MB_OK), IDOK);
  EXPECT_EQ(boxes.texts(), (std::vector<std::u16string>{u"Finished", u"Second"}));
}

TEST(MessageBoxTest, TheRecorderLeavesTheProgramsOwnDialogsAlone) {
  fixture::MessageBoxRecorder boxes;
  Seen seen;
  seen.end = Seen::kEndByCount;
  // The About box: a classic template whose texts have the id 0xFFFF, as a
  // message box's text has.
  EXPECT_EQ(DialogBoxParamW(IDD_ABOUTBOX, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), 0);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(MessageBoxTest, TheRecorderLeavesAnotherThreadsBoxAlone) {
  std::thread other([] { MessageBoxW(nullptr, u"Another thread's", u"Other", MB_OK); });
  WindowHandle box = nullptr;
  for (int tries = 0; !box && tries < 500; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    box = fixture::FindDialog(u"Other");
  }
  ASSERT_NE(box, nullptr);
  {
    fixture::MessageBoxRecorder boxes;
    Seen seen;
    seen.end = Seen::kEndByCount;
    // Hiding this dialog hands activation to the other thread's box.
    EXPECT_EQ(DialogBoxParamW(IDD_ABOUTBOX, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), 0);
    EXPECT_TRUE(boxes.texts().empty());
  }
  PostMessageW(box, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
  other.join();
}

TEST(DialogTest, AModelessDialogIsInitialisedWhenCreatedAndAnswersThroughItsResult) {
  Seen seen;
  WindowHandle dialog =
      CreateDialogParamW(IDD_MAIN_DIALOG, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(GetDialogUserData(dialog), &seen);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, IDC_BUTTON_START)), IDC_BUTTON_START);
  EXPECT_EQ(SendMessageW(dialog, WM_USER, 0, 0), 77);

  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_EQ(seen.destroys, 1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(CreateDialogParamW(9999, nullptr, &Procedure, 0), nullptr);
}

TEST(DialogTest, AWindowKeepsABigAndASmallIconApart) {
  Seen seen;
  WindowHandle dialog =
      CreateDialogParamW(IDD_MAIN_DIALOG, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen));
  ASSERT_NE(dialog, nullptr);
  const auto icon = reinterpret_cast<std::intptr_t>(LoadIconW(IDR_MAINFRAME));
  ASSERT_NE(icon, 0);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0), 0);

  // Each answers the icon it replaces.
  EXPECT_EQ(SendMessageW(dialog, WM_SETICON, ICON_BIG, icon), 0);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), icon);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessageW(dialog, WM_SETICON, ICON_SMALL, icon), 0);
  EXPECT_EQ(SendMessageW(dialog, WM_SETICON, ICON_BIG, icon), icon);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0), icon);
  EXPECT_TRUE(DestroyWindow(dialog));
}

// -- where the class library opens a dialog, and who owns a modal one -------

std::vector<unsigned char> Header(bool extended, std::uint32_t style, std::int16_t x, std::int16_t y) {
  std::vector<unsigned char> bytes;
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  if (extended) {
    put(1, 2), put(0xFFFF, 2), put(0, 4), put(0, 4), put(style, 4);
  } else {
    put(style, 4), put(0, 4);
  }
  put(5, 2), put(static_cast<std::uint16_t>(x), 2), put(static_cast<std::uint16_t>(y), 2), put(235, 2),
      put(61, 2);
  put(0, 2), put(0, 2), put(0, 2);  // no menu, no class, no title
  return bytes;
}

TEST(DialogTemplateOriginTest, OnlyATemplateAtTheOriginWithoutAPlacingStyleAsksForCentring) {
  constexpr std::uint32_t kStyle = 0x80C800C0;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool centred;
  };
  const Case cases[] = {
      {"classic at 0, 0", Header(false, kStyle, 0, 0), true},
      {"classic at 1, 0", Header(false, kStyle, 1, 0), false},
      {"classic at 0, -1", Header(false, kStyle, 0, -1), false},
      {"classic DS_CENTER", Header(false, kStyle | 0x0800, 0, 0), false},
      {"classic DS_CENTERMOUSE", Header(false, kStyle | 0x1000, 0, 0), false},
      {"classic DS_ABSALIGN", Header(false, kStyle | 0x0001, 0, 0), false},
      {"extended at 0, 0", Header(true, kStyle, 0, 0), true},
      {"extended at 7, 0", Header(true, kStyle, 7, 0), false},
      {"extended at 0, 7", Header(true, kStyle, 0, 7), false},
      {"extended DS_CENTER", Header(true, kStyle | 0x0800, 0, 0), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TemplateWantsCentring(c.bytes.data(), c.bytes.size()), c.centred) << c.what;
  // Cut before the position ends.
  const std::vector<unsigned char> classic = Header(false, kStyle, 0, 0), extended = Header(true, kStyle, 0, 0);
  EXPECT_FALSE(TemplateWantsCentring(classic.data(), 13));
  EXPECT_FALSE(TemplateWantsCentring(extended.data(), 21));
  // Both of the program's templates.
  for (std::uint32_t id : {IDD_ABOUTBOX, IDD_MAIN_DIALOG}) {
    const ResourceBytes resource = FindResourceBytes(RT_DIALOG, id);
    ASSERT_NE(resource.data, nullptr);
    EXPECT_TRUE(TemplateWantsCentring(resource.data, resource.size)) << id;
  }
}

// The About box is Korean on a Korean system and English on every other.
std::u16string AboutCaption() {
  return platform::GetUserDefaultUILanguage() == 0x0412 ? u"Quorbel 정보" : u"About Quorbel";
}

Rect WindowRect(WindowHandle window) {
  Rect r{0, 0, 0, 0};
  EXPECT_TRUE(GetWindowRect(window, &r));
  return r;
}

Rect WorkArea() {
  Rect area{0, 0, 0, 0};
  EXPECT_TRUE(GetMonitorWorkArea(nullptr, &area));
  return area;
}

// Centred: the margins on either side differ by the odd pixel at most.
::testing::AssertionResult CentredOver(const Rect& r, const Rect& over) {
  const int dx = (r.left - over.left) - (over.right - r.right);
  const int dy = (r.top - over.top) - (over.bottom - r.bottom);
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
                                       << ") over (" << over.left << "," << over.top << ")-(" << over.right << ","
                                       << over.bottom << ")";
}

bool Inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// The system menu's commands that the class library leaves to the system.
constexpr std::uintptr_t kMinimise = 0xF020;  // SC_MINIMIZE
constexpr std::uintptr_t kRestore = 0xF120;   // SC_RESTORE

void MoveTo(WindowHandle window, int x, int y) {
  ASSERT_TRUE(SetWindowPos(window, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
}

void Drain() {
  Message message;
  for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i)
    if (message.message != WM_QUIT) DispatchMessageW(&message);
}

// What the About box met while it was open.
struct WhileOpen {
  bool opened = false;
  WindowHandle owner = nullptr;
  Rect rect{0, 0, 0, 0};
  std::vector<bool> enabled;  // of the windows asked about
};

// Runs the About box modally through the class library and answers it with OK.
WhileOpen RunAbout(CWnd* parent, std::vector<WindowHandle> ask = {}) {
  WhileOpen seen;
  CDialog about(IDD_ABOUTBOX, parent);
  {
    platform::testing::WhileModal step([&] {
      WindowHandle box = platform::testing::FindDialog(AboutCaption());
      if (!box) return true;
      seen.opened = true;
      seen.owner = GetWindow(box, GW_OWNER);
      seen.rect = WindowRect(box);
      for (WindowHandle w : ask) seen.enabled.push_back(IsWindowEnabled(w));
      PostMessageW(box, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
      return false;
    });
    EXPECT_EQ(about.DoModal(), IDOK);
  }
  Drain();
  EXPECT_TRUE(seen.opened);
  return seen;
}

// The main dialog as the program has it: made, then the application's main window.
class ClassLibraryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.Create());
    app.m_pMainWnd = &main;
    Drain();
  }
  void TearDown() override {
    main.DestroyWindow();
    Drain();
  }
  CWinApp app;
  CDialog main{IDD_MAIN_DIALOG};
};

TEST_F(ClassLibraryDialogTest, AModalDialogWithoutAParentIsOwnedByTheMainWindowWhichWaitsForIt) {
  const bool activation = platform::testing::ActivationIsThisThreadsOwn();
  if (activation) {
    ASSERT_EQ(GetActiveWindow(), main.m_hWnd);
  }
  const WhileOpen seen = RunAbout(nullptr, {main.m_hWnd});
  EXPECT_EQ(seen.owner, main.m_hWnd);
  EXPECT_EQ(seen.enabled, std::vector<bool>{false});
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  if (activation) {
    EXPECT_EQ(GetActiveWindow(), main.m_hWnd);
  }
}

TEST_F(ClassLibraryDialogTest, AControlGivenAsTheParentHandsTheOwnershipToItsDialog) {
  CWnd control;
  control.Attach(GetDlgItem(main.m_hWnd, IDOK));
  const WhileOpen seen = RunAbout(&control, {main.m_hWnd});
  control.Detach();
  EXPECT_EQ(seen.owner, main.m_hWnd);
  EXPECT_EQ(seen.enabled, std::vector<bool>{false});
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
}

TEST_F(ClassLibraryDialogTest, WithoutAMainWindowAModalDialogHasNoOwner) {
  app.m_pMainWnd = nullptr;
  const WhileOpen seen = RunAbout(nullptr, {main.m_hWnd});
  EXPECT_EQ(seen.owner, nullptr);
  EXPECT_EQ(seen.enabled, std::vector<bool>{true});
}

TEST_F(ClassLibraryDialogTest, TheMainWindowsActivePopupOwnsTheBoxAndBothWaitForIt) {
  // A second dialog, owned by the main window (Create without a parent) and active.
  CDialog popup(IDD_MAIN_DIALOG);
  ASSERT_TRUE(popup.Create());
  ASSERT_EQ(GetWindow(popup.m_hWnd, GW_OWNER), main.m_hWnd);
  const bool activation = platform::testing::ActivationIsThisThreadsOwn();
  if (!activation && GetLastActivePopup(main.m_hWnd) != popup.m_hWnd) {
    popup.DestroyWindow();
    GTEST_SKIP() << "another program took the activation before the popup had it";
  }
  ASSERT_EQ(GetLastActivePopup(main.m_hWnd), popup.m_hWnd);
  const WhileOpen seen = RunAbout(nullptr, {main.m_hWnd, popup.m_hWnd});
  EXPECT_EQ(seen.owner, popup.m_hWnd);
  EXPECT_EQ(seen.enabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(popup.m_hWnd));
  if (activation) {
    EXPECT_EQ(GetActiveWindow(), popup.m_hWnd);
  }
  popup.DestroyWindow();
}

// A modal run that fails (no such template) gives back what the class
// library took for it: the main window above the popup that would own it.
TEST_F(ClassLibraryDialogTest, AModalDialogWithoutItsTemplateLeavesTheMainWindowAndItsPopupEnabled) {
  CDialog popup(IDD_MAIN_DIALOG);
  ASSERT_TRUE(popup.Create());
  if (!platform::testing::ActivationIsThisThreadsOwn() && GetLastActivePopup(main.m_hWnd) != popup.m_hWnd) {
    popup.DestroyWindow();
    GTEST_SKIP() << "another program took the activation before the popup had it";
  }
  ASSERT_EQ(GetLastActivePopup(main.m_hWnd), popup.m_hWnd);
  constexpr UINT kNoSuchTemplate = 999;
  CDialog missing(kNoSuchTemplate);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(popup.m_hWnd));
  popup.DestroyWindow();
}

// A modeless popup given as the parent owns the dialog; the main window it
// sits above is a top-level window the dialog manager does not disable, so
// the class library does, and gives it back after.
TEST_F(ClassLibraryDialogTest, AModelessPopupGivenAsTheParentOwnsTheDialogAndTheMainWindowWaitsToo) {
  CDialog popup(IDD_MAIN_DIALOG);
  ASSERT_TRUE(popup.Create());
  ASSERT_EQ(GetWindow(popup.m_hWnd, GW_OWNER), main.m_hWnd);
  const WhileOpen seen = RunAbout(&popup, {main.m_hWnd, popup.m_hWnd});
  EXPECT_EQ(seen.owner, popup.m_hWnd);
  EXPECT_EQ(seen.enabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(popup.m_hWnd));
  popup.DestroyWindow();
}

TEST_F(ClassLibraryDialogTest, AMessageBoxIsOwnedAsAModalDialogIs) {
  CDialog popup(IDD_MAIN_DIALOG);
  struct Case {
    const char* what;
    bool mainWindow, popup;
  };
  // The popup last: another program may take the activation from it.
  for (const Case& c : {Case{"main window", true, false}, Case{"no main window", false, false},
                        Case{"its active popup", true, true}}) {
    app.m_pMainWnd = c.mainWindow ? &main : nullptr;
    if (c.popup) {
      ASSERT_TRUE(popup.Create());
      if (!fixture::ActivationIsThisThreadsOwn() && GetLastActivePopup(main.m_hWnd) != popup.m_hWnd) {
        popup.DestroyWindow();
        GTEST_SKIP() << "another program took the activation before the popup had it";
      }
    }
    fixture::MessageBoxRecorder boxes;
    bool shown = false, mainEnabled = true;
    WindowHandle owner = nullptr;
    boxes.WhenShown([&] {
      // The application object names none: the class library's own caption.
      const WindowHandle box = fixture::FindDialog(u"Quorbel");
      shown = box != nullptr;
      owner = GetWindow(box, GW_OWNER);
      mainEnabled = IsWindowEnabled(main.m_hWnd);
    });
    AfxMessageBox(u"Finished");
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"}) << c.what;
    ASSERT_TRUE(shown) << c.what;
    const WindowHandle expected = c.popup ? popup.m_hWnd : c.mainWindow ? main.m_hWnd : nullptr;
    EXPECT_EQ(owner, expected) << c.what;
    EXPECT_EQ(mainEnabled, !c.mainWindow) << c.what;
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd)) << c.what;
    popup.DestroyWindow();
  }
}

TEST_F(ClassLibraryDialogTest, TheMainDialogOpensCentredOnTheWorkArea) {
  const Rect area = WorkArea();
  const Rect r = WindowRect(main.m_hWnd);
  EXPECT_TRUE(CentredOver(r, area));
  EXPECT_TRUE(Inside(r, area));
  // 319 by 150 dialog units of its 9-point font in a 3-pixel frame with a
  // caption, as Wine lays it out.
  EXPECT_EQ(r.right - r.left, 564);
  EXPECT_EQ(r.bottom - r.top, 288);
  // Other work areas (one away from the screen's corner, one too small for
  // the dialog) are the centring rule's own cases (CentringTest).
}

TEST_F(ClassLibraryDialogTest, TheAboutBoxOpensCentredOverItsOwnerAndInsideTheWorkArea) {
  const Rect area = WorkArea();
  const Rect start = WindowRect(main.m_hWnd);
  const int width = start.right - start.left, height = start.bottom - start.top;
  struct Case {
    const char* what;
    int x, y;
  };
  const Case cases[] = {
      {"centred owner", start.left, start.top},
      {"owner near the bottom right", area.right - width / 3, area.bottom - height / 3},
      {"owner beyond the top left", area.left - width, area.top - height},
  };
  for (const Case& c : cases) {
    MoveTo(main.m_hWnd, c.x, c.y);
    const Rect owner = WindowRect(main.m_hWnd);
    const Rect about = RunAbout(nullptr).rect;
    EXPECT_TRUE(Inside(about, area)) << c.what;
    EXPECT_EQ(about.right - about.left, 417) << c.what;  // 235 by 61 units
    EXPECT_EQ(about.bottom - about.top, 132) << c.what;
    if (Inside(owner, area)) {
      EXPECT_TRUE(CentredOver(about, owner)) << c.what;
    } else if (c.x > area.left) {
      EXPECT_EQ(about.right, area.right) << c.what;
      EXPECT_EQ(about.bottom, area.bottom) << c.what;
    } else {
      EXPECT_EQ(about.left, area.left) << c.what;
      EXPECT_EQ(about.top, area.top) << c.what;
    }
  }
  // Over a minimised owner it goes to the middle of the work area.
  MoveTo(main.m_hWnd, 0, 0);
  SendMessageW(main.m_hWnd, WM_SYSCOMMAND, kMinimise, 0);
  ASSERT_TRUE(IsIconic(main.m_hWnd));
  EXPECT_TRUE(CentredOver(RunAbout(nullptr).rect, area));
  SendMessageW(main.m_hWnd, WM_SYSCOMMAND, kRestore, 0);
  EXPECT_FALSE(IsIconic(main.m_hWnd));
}

// A dialog that moves itself while it initialises, by an offset from where
// it was created.
class SelfPlacingDialog : public CDialog {
 public:
  SelfPlacingDialog(int dx, int dy) : CDialog(IDD_MAIN_DIALOG), dx_(dx), dy_(dy) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    created = WindowRect(m_hWnd);
    SetWindowPos(m_hWnd, created.left + dx_, created.top + dy_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  Rect created{0, 0, 0, 0};

 private:
  int dx_, dy_;
};

TEST_F(ClassLibraryDialogTest, ADialogThatPlacesItselfOrBesideAnEnabledOwnerIsLeftWhereItIs) {
  app.m_pMainWnd = nullptr;
  // A move along one axis is a move too.
  struct Move {
    int dx, dy;
  };
  for (const Move& move : {Move{10, 20}, Move{0, 20}, Move{10, 0}}) {
    SCOPED_TRACE(::testing::Message() << move.dx << "," << move.dy);
    SelfPlacingDialog placed(move.dx, move.dy);
    ASSERT_TRUE(placed.Create());
    EXPECT_EQ(WindowRect(placed.m_hWnd).left, placed.created.left + move.dx);
    EXPECT_EQ(WindowRect(placed.m_hWnd).top, placed.created.top + move.dy);
    placed.DestroyWindow();
  }

  // A modeless box whose owner still takes input opens at the owner's corner.
  app.m_pMainWnd = &main;
  MoveTo(main.m_hWnd, 30, 40);
  CDialog about(IDD_ABOUTBOX);
  ASSERT_TRUE(about.Create());
  ASSERT_EQ(GetWindow(about.m_hWnd, GW_OWNER), main.m_hWnd);
  EXPECT_EQ(WindowRect(about.m_hWnd).left, 30);
  EXPECT_EQ(WindowRect(about.m_hWnd).top, 40);
  about.DestroyWindow();
}

}  // namespace
