// Message boxes on host: recorded and answered OK at once, as a user who
// reads and dismisses each one would.
#include "platform/Window.h"
#include "platform/host/HostWindows.h"

namespace platform::host {
namespace {
std::vector<MessageBoxRecord>& Log() {
  static std::vector<MessageBoxRecord> log;
  return log;
}
}  // namespace

const std::vector<MessageBoxRecord>& MessageBoxLog() { return Log(); }

}  // namespace platform::host

namespace platform {

int MessageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type) {
  host::Log().push_back(host::MessageBoxRecord{owner, text ? text : u"", caption ? caption : u"", type});
  return IDOK;
}

}  // namespace platform
