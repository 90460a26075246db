// Threads over POSIX threads; the condition's waits are timed by the
// monotonic clock, as the tick count is.
#include "platform/Threads.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <new>

namespace platform {
namespace {

// The classes hold these objects in raw bytes, so a system whose types need more room or stricter
// alignment must fail to build rather than overwrite the neighbouring members.
static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 8, "ThreadLock's room");
static_assert(sizeof(pthread_cond_t) <= 64 && alignof(pthread_cond_t) <= 8, "ThreadCondition's room");
static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t), "Thread's room");

pthread_mutex_t* Mutex(unsigned char* room) { return reinterpret_cast<pthread_mutex_t*>(room); }
pthread_cond_t* Condition(unsigned char* room) { return reinterpret_cast<pthread_cond_t*>(room); }

struct StartOf {
  Thread::Function run;
  void* context;
};

// Owns the start block from here on. It is copied and freed before the function runs, so nothing
// is left to free however that function ends.
void* Trampoline(void* start) {
  const StartOf what = *static_cast<StartOf*>(start);
  delete static_cast<StartOf*>(start);
  what.run(what.context);
  return nullptr;
}

}  // namespace

// Default attributes: a thread must not enter a lock it already holds.
ThreadLock::ThreadLock() noexcept { pthread_mutex_init(Mutex(system_), nullptr); }

ThreadLock::~ThreadLock() { pthread_mutex_destroy(Mutex(system_)); }

void ThreadLock::Enter() noexcept { pthread_mutex_lock(Mutex(system_)); }

void ThreadLock::Leave() noexcept { pthread_mutex_unlock(Mutex(system_)); }

ThreadCondition::ThreadCondition() noexcept {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  // Must be the clock that Wait reads for its deadline; the default is the wall clock, whose
  // readings are unrelated.
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(Condition(system_), &attributes);
  pthread_condattr_destroy(&attributes);
}

ThreadCondition::~ThreadCondition() { pthread_cond_destroy(Condition(system_)); }

// The caller holds the lock, and holds it again on return. True does not prove a wake-up call,
// since POSIX allows spurious ones, so the caller tests its condition again.
bool ThreadCondition::Wait(ThreadLock& lock, std::uint32_t milliseconds) noexcept {
  if (milliseconds == INFINITE) return pthread_cond_wait(Condition(system_), Mutex(lock.system_)) == 0;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += milliseconds / 1000;
  until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  // The nanoseconds must stay below one second or the timed wait refuses the deadline. 1500 ms
  // from 10.7 s gives 11 s and 1,200,000,000 ns, carried to 12 s and 200,000,000 ns.
  if (until.tv_nsec >= 1000000000L) {
    until.tv_nsec -= 1000000000L;
    ++until.tv_sec;
  }
  return pthread_cond_timedwait(Condition(system_), Mutex(lock.system_), &until) != ETIMEDOUT;
}

void ThreadCondition::WakeOne() noexcept { pthread_cond_signal(Condition(system_)); }

void ThreadCondition::WakeAll() noexcept { pthread_cond_broadcast(Condition(system_)); }

bool Thread::Start(Function run, void* context) noexcept {
  // An earlier run is waited for first, as its thread id is about to be replaced.
  Join();
  auto* start = new (std::nothrow) StartOf{run, context};
  if (!start) return false;
  pthread_t thread;
  if (pthread_create(&thread, nullptr, Trampoline, start) != 0) {
    // No thread took the block over, so it is freed here.
    delete start;
    return false;
  }
  system_ = static_cast<std::uintptr_t>(thread);
  started_ = true;
  return true;
}

void Thread::Join() noexcept {
  // A thread may be joined only once; the flag makes repeated calls harmless.
  if (!started_) return;
  pthread_join(static_cast<pthread_t>(system_), nullptr);
  system_ = 0;
  started_ = false;
}

}  // namespace platform
