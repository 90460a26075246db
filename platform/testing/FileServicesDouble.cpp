// The file services as the test programs link them: each call below stands in
// for the platform's own (the linker's --wrap, set by quorbel_platform_doubles)
// and hands over to it, counting opens and reads, keeping the largest write,
// clipping writes to a test's disk room, refusing to end a file, to open one
// or to read when a test asks, answering a file's identity as a test chooses,
// and running a test's step before a read. The program itself links the
// services alone.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Threads.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/SystemCounters.h"

#ifndef _WIN32
#include "platform/host/testing/MemoryFile.h"
#endif

using platform::Handle;

extern "C" {
Handle __real_quorbel_CreateFileW(const char16_t*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
bool __real_quorbel_ReadFile(Handle, void*, std::uint32_t, std::uint32_t*);
bool __real_quorbel_ReadFileAt(Handle, std::uint64_t, void*, std::uint32_t, std::uint32_t*);
bool __real_quorbel_ReadFileFrom(Handle, std::uint64_t, void*, std::uint32_t, std::uint32_t*);
bool __real_quorbel_WriteFile(Handle, const void*, std::uint32_t, std::uint32_t*);
bool __real_quorbel_SetEndOfFile(Handle);
bool __real_quorbel_GetFileInformationByHandle(Handle, platform::FileInformation*);
}

namespace {

constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

// The test programs run the code under test on one thread, but for the
// archive reader's reads ahead: the reads' fields are kept under the lock.
struct Record {
  std::uint64_t opens = 0;
  platform::ThreadLock readLock;
  platform::ThreadCondition readHeld;
  std::uint64_t reads = 0;
  std::uint64_t readBytes = 0;
  // A live ReadsHeld: reads below this offset wait while it holds them.
  std::uint64_t holdBelow = 0;
  bool holding = false;
  std::uint64_t waiting = 0;
  std::uint64_t overheld = 0;
  // A live ReadsDelayed's delay, in microseconds.
  std::uint64_t delay = 0;
  std::uint32_t largestWrite = 0;
  std::uint64_t diskRoom = kNoLimit;
  int endOfFileRefusals = 0;  // live EndOfFileRefused objects
  // A live ReadsFail: its error (0: none), the reads still allowed, the
  // failures still to come and those made.
  std::uint32_t readError = 0;
  std::uint64_t readsAllowed = 0;
  std::uint64_t readsFailing = 0;
  std::uint64_t readFailures = 0;
  // A live OpensFail.
  std::u16string openRefusedEnd;
  std::uint32_t openError = 0;
  std::function<void()> openThen;
  // A live FileIdentityAnswered: the file's own index, and the answer.
  bool identityAnswered = false;
  std::uint32_t ownIndexHigh = 0;
  std::uint32_t ownIndexLow = 0;
  platform::FileInformation identity{};
  // A live BeforeNextRead: its step until it runs, and whether it ran.
  std::function<void()> beforeRead;
  bool beforeReadRan = false;
};

bool EndsIn(const char16_t* path, const std::u16string& end) {
  if (!path || end.empty()) return false;
  const std::size_t length = std::char_traits<char16_t>::length(path);
  return length >= end.size() && end.compare(0, end.size(), path + length - end.size(), end.size()) == 0;
}

Record& TheRecord() {
  static Record record;
  return record;
}

}  // namespace

extern "C" {

Handle __wrap_quorbel_CreateFileW(const char16_t* path, std::uint32_t access, std::uint32_t share,
                                  std::uint32_t disposition, std::uint32_t attributes) {
  Record& record = TheRecord();
  ++record.opens;
  if (record.openError != 0 && EndsIn(path, record.openRefusedEnd)) {
    if (record.openThen) record.openThen();
    platform::SetLastError(record.openError);
    return platform::INVALID_HANDLE_VALUE;
  }
  return __real_quorbel_CreateFileW(path, access, share, disposition, attributes);
}

namespace {

// Counts a read and decides whether a planted failure takes it: false, with
// the error set, when it does.
bool AdmitRead(std::uint32_t* read) {
  Record& record = TheRecord();
  std::function<void()> step;
  {
    const platform::ThreadLockHold hold(record.readLock);
    step.swap(record.beforeRead);
    if (step) record.beforeReadRan = true;
  }
  // Outside the lock: the step may read files itself.
  if (step) step();
  const platform::ThreadLockHold hold(record.readLock);
  ++record.reads;
  if (record.readError != 0) {
    if (record.readsAllowed == 0 && record.readsFailing != 0) {
      if (record.readsFailing != platform::testing::ReadsFail::kEveryRead) --record.readsFailing;
      ++record.readFailures;
      if (read) *read = 0;
      platform::SetLastError(record.readError);
      return false;
    }
    if (record.readsAllowed != 0) --record.readsAllowed;
  }
  return true;
}

void CountBytes(std::uint32_t got) {
  Record& record = TheRecord();
  const platform::ThreadLockHold hold(record.readLock);
  record.readBytes += got;
}

// A slow drive's answer: not before the delay has passed.
void Delay() {
  Record& record = TheRecord();
  std::uint64_t delay = 0;
  {
    const platform::ThreadLockHold hold(record.readLock);
    delay = record.delay;
  }
  if (delay == 0) return;
  platform::ThreadLock lock;
  platform::ThreadCondition never;
  const platform::ThreadLockHold hold(lock);
  const std::uint64_t until = platform::GetMicroseconds() + delay;
  for (std::uint64_t now = platform::GetMicroseconds(); now < until; now = platform::GetMicroseconds())
    never.Wait(lock, static_cast<std::uint32_t>((until - now + 999) / 1000));
}

// A read a test holds waits here, for a minute at most.
void WaitWhileHeld(std::uint64_t offset) {
  Record& record = TheRecord();
  const platform::ThreadLockHold hold(record.readLock);
  if (!record.holding || offset >= record.holdBelow) return;
  ++record.waiting;
  std::uint32_t waited = 0;
  while (record.holding && waited < 60000) {
    if (!record.readHeld.Wait(record.readLock, 100)) waited += 100;
  }
  if (record.holding) ++record.overheld;
  --record.waiting;
}

// A read of any kind as the double makes it: slowed, admitted or failed as
// planted, counted with its bytes.
extern "C++" template <typename Read>
bool CountedRead(std::uint32_t* read, Read real) {
  Delay();
  if (!AdmitRead(read)) return false;
  std::uint32_t got = 0;
  const bool ok = real(&got);
  CountBytes(got);
  if (read) *read = got;
  return ok;
}

}  // namespace

bool __wrap_quorbel_ReadFile(Handle file, void* buffer, std::uint32_t size, std::uint32_t* read) {
  return CountedRead(read, [&](std::uint32_t* got) { return __real_quorbel_ReadFile(file, buffer, size, got); });
}

bool __wrap_quorbel_ReadFileAt(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size,
                               std::uint32_t* read) {
  WaitWhileHeld(offset);
  return CountedRead(
      read, [&](std::uint32_t* got) { return __real_quorbel_ReadFileAt(file, offset, buffer, size, got); });
}

bool __wrap_quorbel_ReadFileFrom(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size,
                                 std::uint32_t* read) {
  WaitWhileHeld(offset);
  return CountedRead(
      read, [&](std::uint32_t* got) { return __real_quorbel_ReadFileFrom(file, offset, buffer, size, got); });
}

bool __wrap_quorbel_WriteFile(Handle file, const void* data, std::uint32_t size, std::uint32_t* written) {
  Record& record = TheRecord();
  if (size > record.largestWrite) record.largestWrite = size;
#ifndef _WIN32
  if (platform::host::IsMemoryFile(file)) return platform::host::WriteMemoryFile(file, data, size, written);
#endif
  // A test's full disk: what still fits is written, then the write fails.
  const bool full = size > record.diskRoom;
  const std::uint32_t asked = full ? static_cast<std::uint32_t>(record.diskRoom) : size;
  std::uint32_t put = 0;
  bool ok = __real_quorbel_WriteFile(file, data, asked, &put);
  if (record.diskRoom != kNoLimit) record.diskRoom -= put;
  if (ok && full) {
    platform::SetLastError(platform::ERROR_DISK_FULL);
    ok = false;
  }
  if (written) *written = put;
  return ok;
}

bool __wrap_quorbel_SetEndOfFile(Handle file) {
  if (TheRecord().endOfFileRefusals > 0) {
    platform::SetLastError(platform::ERROR_ACCESS_DENIED);
    return false;
  }
  return __real_quorbel_SetEndOfFile(file);
}

// The file is known by its index alone: Wine answers a serial number of 0
// at times, and a number at others, for the same folder.
bool __wrap_quorbel_GetFileInformationByHandle(Handle file, platform::FileInformation* information) {
  if (!__real_quorbel_GetFileInformationByHandle(file, information)) return false;
  const Record& record = TheRecord();
  if (record.identityAnswered && information->fileIndexHigh == record.ownIndexHigh &&
      information->fileIndexLow == record.ownIndexLow) {
    information->volumeSerialNumber = record.identity.volumeSerialNumber;
    information->fileIndexHigh = record.identity.fileIndexHigh;
    information->fileIndexLow = record.identity.fileIndexLow;
  }
  return true;
}

}  // extern "C"

namespace platform::testing {

std::uint64_t FileOpenCount() { return TheRecord().opens; }

std::uint64_t FileReadCount() {
  const ThreadLockHold hold(TheRecord().readLock);
  return TheRecord().reads;
}

std::uint64_t FileReadBytes() {
  const ThreadLockHold hold(TheRecord().readLock);
  return TheRecord().readBytes;
}

std::uint32_t LargestWriteSize() { return TheRecord().largestWrite; }

void ResetLargestWriteSize() { TheRecord().largestWrite = 0; }

void LimitDiskRoom(std::uint64_t room) { TheRecord().diskRoom = room; }

void UnlimitDiskRoom() { TheRecord().diskRoom = kNoLimit; }

EndOfFileRefused::EndOfFileRefused() { ++TheRecord().endOfFileRefusals; }

EndOfFileRefused::~EndOfFileRefused() { --TheRecord().endOfFileRefusals; }

ReadsFail::ReadsFail(std::uint32_t error, std::uint64_t readsBefore, std::uint64_t readsFailing) {
  Record& record = TheRecord();
  const ThreadLockHold hold(record.readLock);
  record.readError = error;
  record.readsAllowed = readsBefore;
  record.readsFailing = readsFailing;
  record.readFailures = 0;
}

ReadsFail::~ReadsFail() {
  const ThreadLockHold hold(TheRecord().readLock);
  TheRecord().readError = 0;
}

std::uint64_t ReadsFail::failures() const {
  const ThreadLockHold hold(TheRecord().readLock);
  return TheRecord().readFailures;
}

ReadsDelayed::ReadsDelayed(std::uint32_t milliseconds) {
  const ThreadLockHold hold(TheRecord().readLock);
  TheRecord().delay = std::uint64_t{milliseconds} * 1000u;
}

ReadsDelayed::~ReadsDelayed() {
  const ThreadLockHold hold(TheRecord().readLock);
  TheRecord().delay = 0;
}

ReadsHeld::ReadsHeld(std::uint64_t below) {
  Record& record = TheRecord();
  const ThreadLockHold hold(record.readLock);
  record.holdBelow = below;
  record.holding = true;
  record.overheld = 0;
}

ReadsHeld::~ReadsHeld() { Release(); }

void ReadsHeld::Release() {
  Record& record = TheRecord();
  const ThreadLockHold hold(record.readLock);
  record.holding = false;
  record.readHeld.WakeAll();
}

std::uint64_t ReadsHeld::waiting() const {
  const ThreadLockHold hold(TheRecord().readLock);
  return TheRecord().waiting;
}

std::uint64_t ReadsHeld::overheld() const {
  const ThreadLockHold hold(TheRecord().readLock);
  return TheRecord().overheld;
}

OpensFail::OpensFail(std::u16string pathEnd, std::uint32_t error, std::function<void()> then) {
  TheRecord().openRefusedEnd = std::move(pathEnd);
  TheRecord().openError = error;
  TheRecord().openThen = std::move(then);
}

OpensFail::~OpensFail() {
  TheRecord().openRefusedEnd.clear();
  TheRecord().openError = 0;
  TheRecord().openThen = nullptr;
}

FileIdentityAnswered::FileIdentityAnswered(const std::u16string& path, std::uint32_t volumeSerialNumber,
                                           std::uint32_t fileIndexHigh, std::uint32_t fileIndexLow) {
  // Past the double's own open, which would count it.
  const Handle file =
      __real_quorbel_CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (file == INVALID_HANDLE_VALUE) return;
  FileInformation own{};
  found_ = __real_quorbel_GetFileInformationByHandle(file, &own);
  CloseHandle(file);
  if (!found_) return;
  Record& record = TheRecord();
  record.ownIndexHigh = own.fileIndexHigh;
  record.ownIndexLow = own.fileIndexLow;
  record.identity.volumeSerialNumber = volumeSerialNumber;
  record.identity.fileIndexHigh = fileIndexHigh;
  record.identity.fileIndexLow = fileIndexLow;
  record.identityAnswered = true;
}

FileIdentityAnswered::~FileIdentityAnswered() { TheRecord().identityAnswered = false; }

BeforeNextRead::BeforeNextRead(std::function<void()> step) {
  TheRecord().beforeRead = std::move(step);
  TheRecord().beforeReadRan = false;
}

BeforeNextRead::~BeforeNextRead() { TheRecord().beforeRead = nullptr; }

bool BeforeNextRead::ran() const { return TheRecord().beforeReadRan; }

}  // namespace platform::testing
