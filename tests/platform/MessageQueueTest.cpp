// The thread's message queue: order, filters, the quit request, dispatch.
#include <gtest/gtest.h>

#include "DialogSpy.h"
#include "platform/Window.h"

namespace {

using namespace platform;

// Posts messages to a dialog, its controls and the thread itself, then checks which of them
// PeekMessageW hands out and what dispatching them does. The fixture gives each test a new dialog
// and pumps the queue first, so messages left from its creation do not mix with the test's own.
// Most peeks also keep to a small range starting here, which shuts out unrelated window messages.
constexpr std::uint32_t kFirst = WM_USER + 10;

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The spy's record outlives a test, so it is cleared before the new dialog can add to it.
    spy::Reset();
    dialog = CreateDialogParamW(102, nullptr, &spy::Procedure, 0);
    ASSERT_NE(dialog, nullptr);
    spy::Pump();
  }
  void TearDown() override {
    // The result goes unchecked: after the test that destroys the dialog itself, this is a second
    // call on the same handle.
    DestroyWindow(dialog);
    spy::Pump();
  }
  WindowHandle dialog = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndTheQuitRequestOnlyAfterThem) {
  // Posted first yet expected last; the exit code 5 comes back as the message's wParam.
  PostQuitMessage(5);
  for (std::uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(PostMessageW(nullptr, kFirst + i, i, 0));

  Message message;
  for (std::uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
    EXPECT_EQ(message.message, kFirst + i);
    EXPECT_EQ(message.wParam, i);
  }
  // The quit request passes any filter, once.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
}

TEST_F(MessageQueueTest, WindowAndRangeFiltersAndPeekingWithoutRemoving) {
  WindowHandle combo = GetDlgItem(dialog, 1000);
  ASSERT_NE(combo, nullptr);
  PostMessageW(combo, kFirst, 0, 0);
  PostMessageW(dialog, kFirst + 1, 0, 0);
  PostMessageW(nullptr, kFirst + 2, 0, 0);

  Message message;
  // A window's filter takes its children's messages too.
  ASSERT_TRUE(PeekMessageW(&message, dialog, kFirst, kFirst + 9, PM_NOREMOVE));
  EXPECT_EQ(message.message, kFirst);
  EXPECT_EQ(message.hwnd, combo);
  // Takes the newest message from behind two older ones, which stay queued in their order.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, kFirst + 2, kFirst + 2, PM_REMOVE));
  EXPECT_EQ(message.message, kFirst + 2);
  EXPECT_EQ(message.hwnd, nullptr);
  ASSERT_TRUE(PeekMessageW(&message, combo, kFirst, kFirst + 9, PM_REMOVE));
  EXPECT_EQ(message.message, kFirst);
  // The dialog's own message is still waiting: a child's filter does not reach up to its parent.
  EXPECT_FALSE(PeekMessageW(&message, combo, kFirst, kFirst + 9, PM_REMOVE));
  // A null window filter takes messages for windows too, not just those posted to the thread.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
  EXPECT_EQ(message.message, kFirst + 1);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
}

TEST_F(MessageQueueTest, DispatchAndSendGiveTheDialogsAnswer) {
  PostMessageW(dialog, spy::kAnswered, 0, 0);
  Message message;
  ASSERT_TRUE(PeekMessageW(&message, dialog, spy::kAnswered, spy::kAnswered, PM_REMOVE));
  EXPECT_EQ(DispatchMessageW(&message), 42);
  EXPECT_EQ(SendMessageW(dialog, spy::kAnswered, 0, 0), 42);
  // One call came through the queue and one directly; both reached the same procedure.
  EXPECT_EQ(spy::Count(spy::kAnswered), 2);
}

TEST_F(MessageQueueTest, DispatchingAKeyOutsideTheModalLoopIsNoCommand) {
  // The walk dispatches without the dialog manager: Escape must not cancel.
  PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
  spy::Pump();
  // Shows that both keys arrived, without which the empty command lists below would prove nothing.
  EXPECT_EQ(spy::Count(WM_KEYDOWN), 2);
  EXPECT_TRUE(spy::Commands(MakeCommandWParam(IDCANCEL, BN_CLICKED)).empty());
  EXPECT_TRUE(spy::Commands(MakeCommandWParam(IDOK, BN_CLICKED)).empty());
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsWhatWasPostedToIt) {
  PostMessageW(dialog, kFirst, 0, 0);
  // A control goes down with its dialog, so its message must vanish too.
  PostMessageW(GetDlgItem(dialog, 1001), kFirst + 1, 0, 0);
  // Belongs to no window and so outlives the dialog, which shows that the queue is not simply
  // emptied.
  PostMessageW(nullptr, kFirst + 2, 0, 0);
  ASSERT_TRUE(DestroyWindow(dialog));
  Message message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
  EXPECT_EQ(message.message, kFirst + 2);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, kFirst, kFirst + 9, PM_REMOVE));
  EXPECT_FALSE(PostMessageW(dialog, kFirst, 0, 0));
}

}  // namespace
