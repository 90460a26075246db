// Threads over kernel32: a critical section, a condition variable (Vista),
// and a thread with a small stack, as all it does is read into buffers.
#include "platform/Threads.h"

#include <windows.h>

#include <new>

namespace platform {
namespace {

// Both objects are built in place in system_, so they must fit its size and alignment.
static_assert(sizeof(CRITICAL_SECTION) <= 64 && alignof(CRITICAL_SECTION) <= 8, "ThreadLock's room");
static_assert(sizeof(CONDITION_VARIABLE) <= 64 && alignof(CONDITION_VARIABLE) <= 8, "ThreadCondition's room");

// Enough for a read's call into the system.
constexpr SIZE_T kStackBytes = 64 * 1024;

// CreateThread passes one pointer, so both values travel in a heap record that outlives Start's
// return. The new thread frees it, or Start when no thread was made.
struct StartOf {
  Thread::Function run;
  void* context;
};

DWORD WINAPI Trampoline(void* start) {
  const StartOf what = *static_cast<StartOf*>(start);
  delete static_cast<StartOf*>(start);
  what.run(what.context);
  return 0;
}

}  // namespace

ThreadLock::ThreadLock() noexcept { ::InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(system_)); }

ThreadLock::~ThreadLock() { ::DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(system_)); }

void ThreadLock::Enter() noexcept { ::EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(system_)); }

void ThreadLock::Leave() noexcept { ::LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(system_)); }

ThreadCondition::ThreadCondition() noexcept {
  ::InitializeConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(system_));
}

ThreadCondition::~ThreadCondition() = default;

// The caller holds lock, entered once; it is released during the sleep and held again on return,
// even after a timeout, which gives false. Wakes can come without cause, so the caller checks its
// condition again.
bool ThreadCondition::Wait(ThreadLock& lock, std::uint32_t milliseconds) noexcept {
  return ::SleepConditionVariableCS(reinterpret_cast<CONDITION_VARIABLE*>(system_),
                                    reinterpret_cast<CRITICAL_SECTION*>(lock.system_), milliseconds) != FALSE;
}

void ThreadCondition::WakeOne() noexcept {
  ::WakeConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(system_));
}

void ThreadCondition::WakeAll() noexcept {
  ::WakeAllConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(system_));
}

bool Thread::Start(Function run, void* context) noexcept {
  // An earlier run is waited for first, or its handle would be lost.
  Join();
  auto* start = new (std::nothrow) StartOf{run, context};
  if (!start) return false;
  // Without the flag the 64 KB would be the stack's first commit, not its reserve.
  HANDLE thread =
      ::CreateThread(nullptr, kStackBytes, Trampoline, start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    delete start;
    return false;
  }
  system_ = reinterpret_cast<std::uintptr_t>(thread);
  started_ = true;
  return true;
}

// Must not run on the thread itself, which would wait for its own end forever. A second call does
// nothing.
void Thread::Join() noexcept {
  if (!started_) return;
  HANDLE thread = reinterpret_cast<HANDLE>(system_);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  system_ = 0;
  started_ = false;
}

}  // namespace platform
