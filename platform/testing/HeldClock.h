#pragma once
// The tick count as the test programs see it (testing/ClockDouble.cpp stands
// in for the platform's at link time): the system's, unless a test holds it.
#include <cstdint>
#include <functional>
#include <utility>

namespace platform::testing {

// While one is alive, the tick count is the test's: it starts at a fixed
// value and moves only by `step` milliseconds after each reading (0, the
// default: it never moves). The latest one alive is the clock.
class HeldClock {
 public:
  explicit HeldClock(std::uint64_t step = 0);
  ~HeldClock();
  HeldClock(const HeldClock&) = delete;
  HeldClock& operator=(const HeldClock&) = delete;

  void MoveEachReading(std::uint64_t step) { step_ = step; }
  // Runs at each reading, before it is answered (null: nothing).
  void OnEachReading(std::function<void()> hook) { hook_ = std::move(hook); }
  std::uint64_t readings() const { return readings_; }

  // What the double asks of the clock that is held.
  std::uint64_t Read();

 private:
  HeldClock* previous_;
  std::uint64_t now_;
  std::uint64_t step_;
  std::uint64_t readings_ = 0;
  std::function<void()> hook_;
  bool inHook_ = false;
};

}  // namespace platform::testing
