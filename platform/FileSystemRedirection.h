#pragma once
// WoW64's file system redirection: 64-bit Windows shows a 32-bit program
// C:\Windows\SysWOW64 wherever it names C:\Windows\System32, so that a walk
// of C: would see the one folder twice and the other never. The walk turns
// it off around its own calls by path, to see the drive as it is.
#include <cstdint>

#include "platform/File.h"

namespace platform {

// Turning redirection off where the system has none (32-bit Windows).
constexpr std::uint32_t ERROR_INVALID_FUNCTION = 1;

// Off for the calling thread alone, until reverted with the setting that
// `previous` receives; false, with nothing changed, where the system has no
// redirection. While off, every call by path of the thread is unredirected,
// a library the system loads for it included.
bool Wow64DisableWow64FsRedirection(void** previous);
bool Wow64RevertWow64FsRedirection(void* previous);

// Redirection off for the calling thread while the owner lives, and back as
// it was on every way out; nothing where the system has none. Owners nest.
// The thread's last error is kept across both ends, so that a call's error
// is still there when the owner has gone. Held around file calls only:
// never across a message dispatch, a dialog or a program started.
class unique_redirection_off {
 public:
  unique_redirection_off() noexcept {
    const std::uint32_t error = GetLastError();
    off_ = Wow64DisableWow64FsRedirection(&previous_);
    SetLastError(error);
  }
  ~unique_redirection_off() {
    if (!off_) return;
    const std::uint32_t error = GetLastError();
    Wow64RevertWow64FsRedirection(previous_);
    SetLastError(error);
  }
  unique_redirection_off(const unique_redirection_off&) = delete;
  unique_redirection_off& operator=(const unique_redirection_off&) = delete;

  // Whether the system had redirection to turn off.
  bool turned_off() const noexcept { return off_; }

 private:
  void* previous_ = nullptr;
  bool off_ = false;
};

}  // namespace platform
