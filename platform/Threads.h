#pragma once
// Threads of the program's own, and the lock and conditions that hand work
// between them. Only the archive reader's reads ahead use them: the scan
// itself runs on the dialog's thread. Nothing here throws.
#include <cstdint>

namespace platform {

// A wait without a bound.
constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

class ThreadLock {
 public:
  ThreadLock() noexcept;
  ~ThreadLock();
  ThreadLock(const ThreadLock&) = delete;
  ThreadLock& operator=(const ThreadLock&) = delete;

  void Enter() noexcept;
  void Leave() noexcept;

 private:
  friend class ThreadCondition;
  alignas(8) unsigned char system_[64];
};

// Held for the owner's lifetime.
class ThreadLockHold {
 public:
  explicit ThreadLockHold(ThreadLock& lock) noexcept : lock_(lock) { lock_.Enter(); }
  ~ThreadLockHold() { lock_.Leave(); }
  ThreadLockHold(const ThreadLockHold&) = delete;
  ThreadLockHold& operator=(const ThreadLockHold&) = delete;

 private:
  ThreadLock& lock_;
};

// What the holders of a lock wait for.
class ThreadCondition {
 public:
  ThreadCondition() noexcept;
  ~ThreadCondition();
  ThreadCondition(const ThreadCondition&) = delete;
  ThreadCondition& operator=(const ThreadCondition&) = delete;

  // With `lock` held, on entry and on return: leaves it while waiting to be
  // woken, for at most `milliseconds` (INFINITE: no bound). False when the
  // time ran out; a waiter may also wake for nothing, and asks again.
  bool Wait(ThreadLock& lock, std::uint32_t milliseconds) noexcept;
  void WakeOne() noexcept;
  void WakeAll() noexcept;

 private:
  alignas(8) unsigned char system_[64];
};

// A thread that runs `run(context)` to its end; the owner waits for that
// end when it goes, or at Join.
class Thread {
 public:
  using Function = void (*)(void* context);

  Thread() noexcept = default;
  ~Thread() { Join(); }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // False, with no thread, when the system has none to give.
  bool Start(Function run, void* context) noexcept;
  void Join() noexcept;
  bool started() const { return started_; }

 private:
  std::uintptr_t system_ = 0;
  bool started_ = false;
};

}  // namespace platform
