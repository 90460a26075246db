// Dialogs from the program's templates: their controls and texts per
// language, the dialog manager's close and keyboard handling, the modal run,
// the controls' own behaviour, destruction and message boxes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogSpy.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ModalSteps.h"

namespace {

using namespace platform;
using platform::testing::Utf16;

// Reads a window's text and checks that the copied length agrees with the reported one. The buffer
// holds 255 characters and the terminator, so a longer text would fail the check; a negative count
// is taken as empty.
std::u16string Text(WindowHandle window) {
  char16_t buffer[256];
  const int n = GetWindowTextW(window, buffer, 256);
  EXPECT_EQ(n, GetWindowTextLengthW(window));
  return std::u16string(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
}

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { spy::Reset(); }
  void TearDown() override {
    if (dialog) DestroyWindow(dialog);
    spy::Pump();
  }
  void Create(int templateId, std::intptr_t param = 0) {
    dialog = CreateDialogParamW(templateId, nullptr, &spy::Procedure, param);
    ASSERT_NE(dialog, nullptr);
  }
  WindowHandle Item(int id) const { return GetDlgItem(dialog, id); }
  WindowHandle dialog = nullptr;
};

TEST_F(DialogManagerTest, TheMainDialogHasItsControlsAndTheTextsOfTheLanguage) {
  struct Case {
    std::uint16_t language;
    std::u16string label, start, ok, cancel, folderLabel;
  };
  const Case cases[] = {
      {0x0412, Utf16("검사 드라이브"), Utf16("시작"), Utf16("확인"), Utf16("취소"), Utf16("검파 폴더:")},
      {0x0809, u"Select Drive", u"Start", u"OK", u"??", u"Scanning Folder :"},
      {0x0409, u"Select Drive", u"Start", u"OK", u"??", u"Scanning Folder :"},
      {0x0407, u"Select Drive", u"Start", u"OK", u"??", u"Scanning Folder :"},
  };
  int checked = 0;
  for (const Case& c : cases) {
    // A language that can't be set is passed over, and the count of those checked lets the test
    // report itself as skipped when no row could run.
    if (!platform::testing::UseUiLanguage(c.language)) continue;
    ++checked;
    // Without this the second row would count the WM_INITDIALOG of the first as well.
    spy::Reset();
    Create(102, 1234);
    ASSERT_FALSE(spy::The().seen.empty());
    EXPECT_EQ(spy::Count(WM_INITDIALOG), 1);
    for (const spy::Seen& s : spy::The().seen) {
      if (s.message == WM_INITDIALOG) {
        EXPECT_EQ(s.lParam, 1234);
      }
    }

    for (int id : {1000, 1001, 1002, 1003, 1005, 1006, 1007, 1008, IDOK, IDCANCEL}) {
      ASSERT_NE(Item(id), nullptr) << id;
      EXPECT_EQ(GetDlgCtrlID(Item(id)), id);
    }
    // The ids have a gap here: looking up an id that no control has gives null.
    EXPECT_EQ(Item(1004), nullptr);
    EXPECT_EQ(Text(dialog), u"Quorbel ( https://quorbel.example.org )");
    EXPECT_EQ(Text(Item(-1)), c.label) << c.language;  // the first label
    EXPECT_EQ(Text(Item(1001)), c.start) << c.language;
    EXPECT_EQ(Text(Item(IDOK)), c.ok) << c.language;
    EXPECT_EQ(Text(Item(IDCANCEL)), c.cancel) << c.language;
    EXPECT_EQ(Text(Item(1007)), u"");
    EXPECT_EQ(Text(Item(1002)), u"");

    // Nothing here calls ShowWindow, so the dialog must have become visible through its creation
    // alone.
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowVisible(Item(IDOK)));
    // Cancel is hidden but enabled, so that Escape and closing still work.
    EXPECT_FALSE(IsWindowVisible(Item(IDCANCEL)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDCANCEL)));
    // Create overwrites the handle in the next row, so this row's dialog must go now. The handle
    // is cleared to keep TearDown from destroying it a second time.
    DestroyWindow(dialog);
    dialog = nullptr;
  }
  if (checked == 0) GTEST_SKIP() << "the UI language is none of the table's";
}

TEST_F(DialogManagerTest, TheAboutBoxComesFromAClassicTemplateAndStaysHidden) {
  // Korean on a Korean system, English on every other.
  const bool korean = GetUserDefaultUILanguage() == 0x0412;
  Create(100);
  EXPECT_EQ(Text(dialog), korean ? Utf16("Quorbel 정보") : u"About Quorbel");
  EXPECT_EQ(Text(Item(IDOK)), korean ? Utf16("확인") : u"OK");
  EXPECT_FALSE(IsWindowVisible(dialog));
}

// The spy returns 0 for WM_CLOSE, which leaves it to the dialog manager. With endBase at 0 the
// resulting command doesn't end the dialog, so the same dialog can be closed twice.
TEST_F(DialogManagerTest, CloseUnhandledByTheProcedureBecomesTheCancelCommand) {
  Create(102);
  // The id is in the low word and the notification in the high one. BN_CLICKED is 0, so the whole
  // word equals IDCANCEL, 2.
  const std::uintptr_t cancel = MakeCommandWParam(IDCANCEL, BN_CLICKED);

  SendMessageW(dialog, WM_CLOSE, 0, 0);
  // Posted, not sent: nothing before the queue is served.
  EXPECT_TRUE(spy::Commands(cancel).empty());
  // Only WM_COMMAND is served, so that other pending messages stay out of the check.
  spy::Pump(WM_COMMAND, WM_COMMAND);
  const std::vector<spy::Seen> commands = spy::Commands(cancel);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<std::intptr_t>(Item(IDCANCEL)));

  // The system menu's Close goes the same way.
  SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  spy::Pump(WM_COMMAND, WM_COMMAND);
  EXPECT_EQ(spy::Count(WM_CLOSE), 2);
  EXPECT_EQ(spy::Commands(cancel).size(), 2u);
}

TEST_F(DialogManagerTest, AComboBoxWithSortKeepsItsItemsInOrderIgnoringCase) {
  Create(102);
  WindowHandle combo = Item(1000);
  // Each item sorts before those already there, so each goes in at index 0: D, then c D, then B c
  // D, then a B c D. Comparing by character code would put c after D, at index 1.
  for (const char16_t* item : {u"D", u"c", u"B", u"a"})
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(item)), 0);
  // Among a, B, c, D the new item belongs after B, which is index 2.
  EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(u"bb")), 2);

  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 5);
  std::vector<std::u16string> items;
  for (int i = 0; i < 5; ++i) {
    // The longest item has two characters, so eight leave room for the terminator that
    // CB_GETLBTEXT writes but doesn't count.
    char16_t text[8] = {};
    const std::intptr_t length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<std::uintptr_t>(i), 0);
    EXPECT_EQ(
        SendMessageW(combo, CB_GETLBTEXT, static_cast<std::uintptr_t>(i), reinterpret_cast<std::intptr_t>(text)),
        length);
    items.push_back(text);
  }
  EXPECT_EQ(items, (std::vector<std::u16string>{u"a", u"B", u"bb", u"c", u"D"}));
  // With five items the last index is 4; one beyond it is an error, not an empty text.
  EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 9, 0), CB_ERR);

  // The list's text is its selection.
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(combo), u"");
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(Text(combo), u"c");
  // An index of -1 clears the selection. CB_ERR is the regular answer to that, so it doesn't show
  // a failure here.
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<std::uintptr_t>(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(DialogManagerTest, AClickedButtonTellsItsDialogAndEnablingReportsTheOldState) {
  Create(102);
  WindowHandle start = Item(1001);
  SendMessageW(start, BM_CLICK, 0, 0);
  // The spy records the command whether it was sent during the click or posted, so serving the
  // queue covers both.
  spy::Pump(WM_COMMAND, WM_COMMAND);
  const std::vector<spy::Seen> clicks = spy::Commands(MakeCommandWParam(1001, BN_CLICKED));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].lParam, reinterpret_cast<std::intptr_t>(start));

  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // worked. Hence false for the first call, then true twice, since the button was disabled before
  // both.
  EXPECT_FALSE(EnableWindow(start, false));  // it was enabled
  EXPECT_FALSE(IsWindowEnabled(start));
  EXPECT_TRUE(EnableWindow(start, false));
  EXPECT_TRUE(EnableWindow(start, true));
  EXPECT_TRUE(IsWindowEnabled(start));
}

TEST_F(DialogManagerTest, TextsCanBeSetOnControlsAndOnTheDialog) {
  Create(102);
  EXPECT_TRUE(SetWindowTextW(Item(1007), u"M:\\folder"));
  EXPECT_EQ(Text(Item(1007)), u"M:\\folder");
  EXPECT_TRUE(SetWindowTextW(dialog, u"caption"));
  EXPECT_EQ(Text(dialog), u"caption");
  // A text longer than the buffer is cut and terminated.
  char16_t small[4];
  // Four places hold three characters and the terminator, and the returned count leaves the
  // terminator out.
  EXPECT_EQ(GetWindowTextW(Item(1007), small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"M:\\");
}

TEST_F(DialogManagerTest, DestroyingADialogTellsItAndInvalidatesItsControls) {
  Create(102);
  WindowHandle ok = Item(IDOK);
  ASSERT_TRUE(IsWindow(ok));
  EXPECT_TRUE(DestroyWindow(dialog));
  // WM_DESTROY arrives during DestroyWindow itself, so the queue needn't be served first.
  EXPECT_EQ(spy::Count(WM_DESTROY), 1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(ok));
  // The handle of a control that went with its dialog is still a valid argument: it gives length
  // 0.
  EXPECT_EQ(GetWindowTextLengthW(ok), 0);
  dialog = nullptr;
}

TEST_F(DialogManagerTest, TheModalRunTurnsEscapeAndEnterIntoCancelAndOk) {
  struct Case {
    std::uint32_t key;
    int command;
  };
  for (const Case& c : {Case{VK_ESCAPE, IDCANCEL}, Case{VK_RETURN, IDOK}}) {
    spy::Reset();
    // The spy ends the dialog with this base plus the command word, so Escape gives 102 and Enter
    // 101. The base keeps these results apart from the bare ids.
    spy::The().endBase = 100;
    // The key goes to a control, not to the dialog, so the modal loop has to turn a child's
    // keystroke into the dialog's command. Posted during WM_INITDIALOG, it waits until the loop
    // starts.
    spy::The().onInit = [&c](WindowHandle hwnd) { PostMessageW(GetDlgItem(hwnd, 1002), WM_KEYDOWN, c.key, 0); };
    EXPECT_EQ(DialogBoxParamW(102, nullptr, &spy::Procedure, 0), 100 + c.command) << c.key;
    // DialogBoxParamW returns only the result, so the handle comes from the spy, which noted it at
    // WM_INITDIALOG.
    EXPECT_FALSE(IsWindow(spy::The().dialog));
    EXPECT_EQ(spy::Count(WM_DESTROY), 1);
  }
}

// Runs the box once per row and looks at the owner at three moments: in WM_INITDIALOG, while the
// loop runs, and after the return. Activation is checked only where it belongs to this thread.
TEST_F(DialogManagerTest, AModalRunDisablesItsOwnerUntilEndDialogWhichActivatesItAgain) {
  const bool activation = platform::testing::ActivationIsThisThreadsOwn();
  Create(102);
  if (activation) {
    EXPECT_EQ(GetActiveWindow(), dialog);  // shown, so active
  }
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
  struct Case {
    const char* what;
    WindowHandle parent;
    bool ownerEnabledBefore;
    WindowHandle owner;
  };
  // A control given as the parent: its dialog owns the box. An owner that was
  // disabled already is enabled by EndDialog all the same.
  const Case cases[] = {
      {"dialog", dialog, true, dialog},
      {"control", Item(IDOK), true, dialog},
      {"disabled owner", dialog, false, dialog},
      {"no owner", nullptr, true, nullptr},
  };
  for (const Case& c : cases) {
    // Sets the state the row starts from. The previous run has left the dialog enabled, so only
    // the third row really changes it.
    EnableWindow(dialog, c.ownerEnabledBefore);
    spy::Reset();
    spy::The().endBase = 100;
    // The starting values differ from what some rows expect: null in the row without an owner,
    // disabled in the others. If onInit didn't run, those checks would fail.
    WindowHandle ownerAtInit = dialog, parentAtInit = dialog;
    bool enabledAtInit = true;
    spy::The().onInit = [&](WindowHandle box) {
      ownerAtInit = GetWindow(box, GW_OWNER);
      parentAtInit = GetParent(box);
      enabledAtInit = IsWindowEnabled(dialog);
    };
    bool seen = false, boxActive = false, boxLastPopup = false, enabledWhileOpen = true;
    {
      // The step returns true while the spy has no dialog yet, and false once it has looked at the
      // box and posted OK. It refers to locals of this row, so its scope ends right after the
      // modal run.
      platform::testing::WhileModal step([&] {
        WindowHandle box = spy::The().dialog;
        if (!box) return true;
        seen = true;
        boxActive = GetActiveWindow() == box;
        boxLastPopup = GetLastActivePopup(dialog) == box;
        enabledWhileOpen = IsWindowEnabled(dialog);
        // Posted, so the box ends from its own loop after the step has returned, with 100 + 1 =
        // 101.
        PostMessageW(box, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
        return false;
      });
      EXPECT_EQ(DialogBoxParamW(100, c.parent, &spy::Procedure, 0), 100 + IDOK) << c.what;
    }
    ASSERT_TRUE(seen) << c.what;
    EXPECT_EQ(ownerAtInit, c.owner) << c.what;
    EXPECT_EQ(parentAtInit, c.owner) << c.what;
    if (activation) {
      EXPECT_TRUE(boxActive) << c.what;
      // A box without an owner isn't a popup of the dialog, so there the last active popup must be
      // something else.
      EXPECT_EQ(boxLastPopup, c.owner != nullptr) << c.what;
    }
    if (c.owner) {
      EXPECT_FALSE(enabledAtInit) << c.what;  // before the box's own set-up runs
      EXPECT_FALSE(enabledWhileOpen) << c.what;
    } else {
      // Without an owner the run has nothing to disable, and the dialog keeps the state it had.
      EXPECT_EQ(enabledWhileOpen, c.ownerEnabledBefore) << c.what;
    }
    EXPECT_TRUE(IsWindowEnabled(dialog)) << c.what;
    // Back to the owner; where a box without one leaves it goes by Windows'
    // order of windows, which the end-to-end run sees.
    if (activation && c.owner) {
      EXPECT_EQ(GetActiveWindow(), dialog) << c.what;
      EXPECT_EQ(GetLastActivePopup(dialog), dialog) << c.what;
    }
  }
}

TEST_F(DialogManagerTest, AModalRunLeftWithoutEndDialogLeavesItsOwnerDisabled) {
  Create(102);
  // The quit message ends the loop without EndDialog, and enabling the owner is EndDialog's work,
  // so the owner stays disabled.
  spy::The().onInit = [](WindowHandle) { PostQuitMessage(3); };
  DialogBoxParamW(100, dialog, &spy::Procedure, 0);
  EXPECT_FALSE(IsWindowEnabled(dialog));
  Message message;
  // The modal run hands the quit message on; it is taken out here so that it doesn't end a later
  // loop.
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DialogManagerTest, AModalRunWithoutItsTemplateFailsAndLeavesItsOwnerEnabled) {
  constexpr int kNoSuchTemplate = 999;
  Create(102);
  EXPECT_EQ(DialogBoxParamW(kNoSuchTemplate, dialog, &spy::Procedure, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(spy::Count(WM_INITDIALOG), 1) << "the owner's own only";
}

TEST_F(DialogManagerTest, DestroyingAnOwnedDialogGivesTheActivationToItsOwner) {
  if (!platform::testing::ActivationIsThisThreadsOwn()) {
    GTEST_SKIP() << "activation is checked in the end-to-end run";
  }
  // Activated in turn: the owner, another top-level dialog, the owned one.
  Create(102);
  const WindowHandle other = CreateDialogParamW(102, nullptr, &spy::Procedure, 0);
  const WindowHandle owned = CreateDialogParamW(102, dialog, &spy::Procedure, 0);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(owned, nullptr);
  ASSERT_EQ(GetActiveWindow(), owned);
  DestroyWindow(owned);
  EXPECT_EQ(GetActiveWindow(), dialog);
  DestroyWindow(other);
}

TEST_F(DialogManagerTest, AQuitRequestEndsTheModalRunAndIsHandedOn) {
  spy::The().onInit = [](WindowHandle) { PostQuitMessage(9); };
  DialogBoxParamW(102, nullptr, &spy::Procedure, 0);
  EXPECT_FALSE(IsWindow(spy::The().dialog));
  Message message;
  // The loop took WM_QUIT to end itself, so finding it here with its exit code shows that it was
  // posted again for the caller's loop.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 9u);
}

TEST_F(DialogManagerTest, ARecorderHasTheBoxesShownWhileItLives) {
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_EQ(MessageBoxW(nullptr, u"Finished", u"Quorbel", MB_OK), IDOK);
  {
    platform::testing::MessageBoxRecorder inner;
    EXPECT_EQ(MessageBoxW(nullptr, u"second", u"Quorbel", MB_OK), IDOK);
    EXPECT_EQ(inner.texts(), std::vector<std::u16string>{u"second"});
  }
  EXPECT_EQ(boxes.texts(), (std::vector<std::u16string>{u"Finished", u"second"}));
}

}  // namespace
