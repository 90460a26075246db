// The program's own threads and their hand-over: a thread's work is seen
// once it is joined, a condition wakes its waiter, and a bounded wait that
// nobody ends says so.
#include <gtest/gtest.h>

#include "platform/Threads.h"

using namespace platform;

namespace {

struct HandOver {
  ThreadLock lock;
  ThreadCondition changed;
  int asked = 0;
  int answered = 0;
};

// Answers every number asked with its square, until asked for 0.
void Answer(void* context) {
  auto& h = *static_cast<HandOver*>(context);
  const ThreadLockHold hold(h.lock);
  for (;;) {
    while (h.asked == h.answered * h.answered || h.asked < 0) h.changed.Wait(h.lock, INFINITE);
    if (h.asked == 0) return;
    h.answered = h.asked * h.asked;
    h.asked = -1;
    h.changed.WakeAll();
  }
}

}  // namespace

TEST(ThreadsTest, AThreadAnswersThroughTheLockAndIsJoined) {
  HandOver h;
  Thread thread;
  EXPECT_FALSE(thread.started());
  ASSERT_TRUE(thread.Start(Answer, &h));
  EXPECT_TRUE(thread.started());
  for (int n = 2; n <= 5; ++n) {
    const ThreadLockHold hold(h.lock);
    h.asked = n;
    h.changed.WakeAll();
    while (h.asked != -1) h.changed.Wait(h.lock, INFINITE);
    EXPECT_EQ(h.answered, n * n);
  }
  {
    const ThreadLockHold hold(h.lock);
    h.asked = 0;
    h.changed.WakeAll();
  }
  thread.Join();
  EXPECT_FALSE(thread.started());
  thread.Join();  // a second join is nothing
}

TEST(ThreadsTest, ABoundedWaitThatNobodyEndsSaysSo) {
  ThreadLock lock;
  ThreadCondition never;
  const ThreadLockHold hold(lock);
  // A wake for nothing may come first; the bound ends the wait at last.
  int waits = 0;
  while (never.Wait(lock, 1) && waits < 1000) ++waits;
  EXPECT_LT(waits, 1000);
}
