// The stat family as the host's test programs link it: each call is counted
// and handed to the C library.
#include "platform/host/testing/StatCount.h"

#include <sys/stat.h>

namespace {
// The code under test runs on one thread.
std::uint64_t calls = 0;
}  // namespace

extern "C" {
int __real_stat(const char* path, struct stat* info);
int __real_lstat(const char* path, struct stat* info);
int __real_fstat(int fd, struct stat* info);
int __real_fstatat(int dir, const char* path, struct stat* info, int flags);

int __wrap_stat(const char* path, struct stat* info) {
  ++calls;
  return __real_stat(path, info);
}

int __wrap_lstat(const char* path, struct stat* info) {
  ++calls;
  return __real_lstat(path, info);
}

int __wrap_fstat(int fd, struct stat* info) {
  ++calls;
  return __real_fstat(fd, info);
}

int __wrap_fstatat(int dir, const char* path, struct stat* info, int flags) {
  ++calls;
  return __real_fstatat(dir, path, info, flags);
}
}  // extern "C"

namespace platform::testing {

std::uint64_t StatCallCount() { return calls; }

}  // namespace platform::testing
