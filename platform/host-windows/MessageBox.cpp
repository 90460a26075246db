// Message boxes on host: recorded and answered OK at once, as a user who
// reads and dismisses each one would.
#include "platform/Window.h"
#include "platform/host-windows/HostWindows.h"

#include <new>
#include <utility>

namespace platform::host {
namespace {

// A box is the system's and shows however little memory the program has
// left (tests make it run out while one is shown): the record has its room
// made ahead, for more boxes than a test program shows, and so have the
// next box's texts, enough for any box of the program.
constexpr std::size_t kTextRoom = 2048;
constexpr std::size_t kCaptionRoom = 64;

struct Boxes {
  std::vector<MessageBoxRecord> log;
  std::u16string nextText;
  std::u16string nextCaption;
};

void MakeRoom(Boxes& boxes) noexcept {
  try {
    boxes.nextText.reserve(kTextRoom);
    boxes.nextCaption.reserve(kCaptionRoom);
  } catch (const std::bad_alloc&) {
    // Made at a later box, once there is memory again.
  }
}

Boxes& Made() {
  static Boxes boxes = [] {
    Boxes made;
    made.log.reserve(4096);
    MakeRoom(made);
    return made;
  }();
  return boxes;
}

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

const std::vector<MessageBoxRecord>& MessageBoxLog() {
  // Asked by the recorders: room that a box without memory took is made
  // again.
  Boxes& boxes = Made();
  MakeRoom(boxes);
  return boxes.log;
}

void SetMessageBoxHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace platform::host

namespace platform {

int MessageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type) {
  if (host::Handler()) host::Handler()();
  host::Boxes& boxes = host::Made();
  try {
    // In the room made ahead when the texts fit it: nothing is allocated.
    boxes.nextText.assign(text ? text : u"");
    boxes.nextCaption.assign(caption ? caption : u"");
    boxes.log.push_back(
        host::MessageBoxRecord{owner, std::move(boxes.nextText), std::move(boxes.nextCaption), type});
  } catch (const std::bad_alloc&) {
    // Shown, but not even its record found memory: the box is answered as
    // ever, and the test that looks for it sees it missing.
  }
  boxes.nextText.clear();
  boxes.nextCaption.clear();
  host::MakeRoom(boxes);
  return IDOK;
}

}  // namespace platform
