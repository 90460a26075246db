// Dialogs from the program's templates as the class library relies on them
// (the procedure's parameter, user data and results, modal and modeless
// runs), and the message boxes that tests answer through the recorder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Window.h"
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
#ifndef _WIN32
  GTEST_SKIP() << "activation passing between threads belongs to the system";
#else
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
#endif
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

}  // namespace
