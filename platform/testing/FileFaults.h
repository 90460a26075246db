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
// `readsBefore` more reads went through; nothing is read then.
class ReadsFail {
 public:
  explicit ReadsFail(std::uint32_t error, std::uint64_t readsBefore = 0);
  ~ReadsFail();
  ReadsFail(const ReadsFail&) = delete;
  ReadsFail& operator=(const ReadsFail&) = delete;
  // How many reads failed so.
  std::uint64_t failures() const;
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
