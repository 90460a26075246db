#pragma once
// Faults of the file services that a test plants for as long as an object
// lives (the test programs' double of the services, FileServicesDouble.cpp),
// and what another program does meanwhile.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::testing {

// SetEndOfFile fails on every file, with access denied, as on a file that
// the system will not cut; every other call works as ever.
class EndOfFileRefused {
 public:
  EndOfFileRefused();
  ~EndOfFileRefused();
  EndOfFileRefused(const EndOfFileRefused&) = delete;
  EndOfFileRefused& operator=(const EndOfFileRefused&) = delete;
};

// ReadFile fails with `error`, as on a drive that fails, on every file once
// `readsBefore` more reads went through; nothing is read then. With
// `readsFailing`, only that many fail, and the reads after them go through:
// a read that fails once and then works again.
class ReadsFail {
 public:
  static constexpr std::uint64_t kEveryRead = ~std::uint64_t{0};
  explicit ReadsFail(std::uint32_t error, std::uint64_t readsBefore = 0, std::uint64_t readsFailing = kEveryRead);
  ~ReadsFail();
  ReadsFail(const ReadsFail&) = delete;
  ReadsFail& operator=(const ReadsFail&) = delete;
  // How many reads failed so.
  std::uint64_t failures() const;
};

// ReadFileAt, on any thread, waits before it reads from an offset below
// `below` until Release() or the object goes. A read held for a minute
// goes on by itself, counted in overheld(), so that a test that never
// releases fails instead of hanging.
class ReadsHeld {
 public:
  explicit ReadsHeld(std::uint64_t below);
  ~ReadsHeld();
  ReadsHeld(const ReadsHeld&) = delete;
  ReadsHeld& operator=(const ReadsHeld&) = delete;
  void Release();
  // How many reads wait now, and how many waited past the minute.
  std::uint64_t waiting() const;
  std::uint64_t overheld() const;
};

// Every read, of either kind and on any thread, is answered no sooner than
// `milliseconds` after it was asked, as on a slow drive.
class ReadsDelayed {
 public:
  explicit ReadsDelayed(std::uint32_t milliseconds);
  ~ReadsDelayed();
  ReadsDelayed(const ReadsDelayed&) = delete;
  ReadsDelayed& operator=(const ReadsDelayed&) = delete;
};

// CreateFileW fails with `error` for every path that ends in `pathEnd`;
// `then` runs right before each such open returns (a test takes the drive
// away there).
class OpensFail {
 public:
  OpensFail(std::u16string pathEnd, std::uint32_t error, std::function<void()> then = nullptr);
  ~OpensFail();
  OpensFail(const OpensFail&) = delete;
  OpensFail& operator=(const OpensFail&) = delete;
};

// GetFileInformationByHandle answers the given volume serial number and
// file index for every handle of the file or folder at `path` (the one there
// now, known by its own index), as another drive at that path would; its
// attributes stay its own. found() is false when nothing could be opened there.
class FileIdentityAnswered {
 public:
  FileIdentityAnswered(const std::u16string& path, std::uint32_t volumeSerialNumber, std::uint32_t fileIndexHigh,
                       std::uint32_t fileIndexLow);
  ~FileIdentityAnswered();
  FileIdentityAnswered(const FileIdentityAnswered&) = delete;
  FileIdentityAnswered& operator=(const FileIdentityAnswered&) = delete;
  bool found() const { return found_; }

 private:
  bool found_ = false;
};

// Runs the step once, just before the next ReadFile of any file is made, as
// another program working on the files at that moment would: the reader
// then holds its file open. The read itself goes on as ever afterwards.
class BeforeNextRead {
 public:
  explicit BeforeNextRead(std::function<void()> step);
  ~BeforeNextRead();
  BeforeNextRead(const BeforeNextRead&) = delete;
  BeforeNextRead& operator=(const BeforeNextRead&) = delete;
  bool ran() const;
};

}  // namespace platform::testing
