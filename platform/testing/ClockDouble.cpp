// The tick count as the test programs link it: the call below stands in for
// the platform's own (the linker's --wrap, set by quorbel_platform_doubles)
// and answers from the clock a test holds, or hands over to the system's.
// The program itself links the system's alone.
#include <cstdint>

#include "platform/Clock.h"
#include "platform/testing/HeldClock.h"

namespace {

// The test programs run the code under test on one thread.
platform::testing::HeldClock*& Held() {
  static platform::testing::HeldClock* held = nullptr;
  return held;
}

}  // namespace

extern "C" {
std::uint64_t __real_quorbel_GetTickCount64();

std::uint64_t __wrap_quorbel_GetTickCount64() {
  if (platform::testing::HeldClock* clock = Held()) return clock->Read();
  return __real_quorbel_GetTickCount64();
}
}

namespace platform::testing {

// Far from zero, so that no difference of readings goes below it.
HeldClock::HeldClock(std::uint64_t step) : previous_(Held()), now_(1000000), step_(step) { Held() = this; }

HeldClock::~HeldClock() { Held() = previous_; }

std::uint64_t HeldClock::Read() {
  ++readings_;
  if (hook_ && !inHook_) {
    // Given back however the hook ends: a test's hook may throw into the walk.
    struct InHook {
      bool& flag;
      explicit InHook(bool& f) : flag(f) { flag = true; }
      ~InHook() { flag = false; }
    } inHook(inHook_);
    hook_();
  }
  const std::uint64_t now = now_;
  now_ += step_;
  return now;
}

}  // namespace platform::testing
