#pragma once
// Faults of the file services that a test plants for as long as an object
// lives (the test programs' double of the services, FileServicesDouble.cpp).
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

}  // namespace platform::testing
