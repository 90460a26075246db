// Message boxes on host: recorded and answered OK at once, as a user who
// reads and dismisses each one would.
#include "platform/Window.h"
#include "platform/host-windows/HostWindows.h"

#include <utility>

namespace platform::host {
namespace {
// A box is the system's and shows however little memory the program has
// left (tests make it run out while one is shown): the record has its room
// made ahead, for more boxes than a test program shows.
std::vector<MessageBoxRecord>& Log() {
  static std::vector<MessageBoxRecord> log = [] {
    std::vector<MessageBoxRecord> made;
    made.reserve(4096);
    return made;
  }();
  return log;
}

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

const std::vector<MessageBoxRecord>& MessageBoxLog() { return Log(); }

void SetMessageBoxHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace platform::host

namespace platform {

int MessageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type) {
  if (host::Handler()) host::Handler()();
  host::Log().push_back(host::MessageBoxRecord{owner, text ? text : u"", caption ? caption : u"", type});
  return IDOK;
}

}  // namespace platform
