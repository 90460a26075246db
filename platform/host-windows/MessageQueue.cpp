// The thread's message queue: posted messages in order, and the quit request,
// which is handed out only once no posted message matches (as on Windows).
#include <deque>

#include "platform/File.h"
#include "platform/Window.h"
#include "platform/host-windows/WindowObjects.h"
#include "platform/host/HostErrors.h"

namespace platform {
namespace {

// One Queue serves the whole process. PostMessageW appends to it, PeekMessageW copies out the
// oldest match and DispatchMessageW passes a message to its window's procedure. The quit request
// is a flag beside the deque, so it has no place in the posting order. DestroyWindow calls
// RemovePostedMessages, so that nothing already queued outlives its window.
struct Queue {
  std::deque<Message> posted;
  bool quit = false;
  int exitCode = 0;
  std::uint32_t clock = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// A window filter takes the window's children too; -1 takes only messages
// posted to no window.
bool Matches(const Message& message, WindowHandle window, std::uint32_t low, std::uint32_t high) {
  if (window == reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(-1))) {
    if (message.hwnd) return false;
  } else if (window && message.hwnd != window && !host::IsDescendant(window, message.hwnd)) {
    return false;
  }
  // Both bounds zero means no filter; otherwise the range is inclusive. With 0x100 to 0x108,
  // WM_KEYDOWN (0x100) passes and WM_TIMER (0x113) does not.
  return (low == 0 && high == 0) || (message.message >= low && message.message <= high);
}

}  // namespace

bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window && !IsWindow(window)) {
    SetLastError(host::kErrorInvalidWindowHandle);
    return false;
  }
  Queue& queue = TheQueue();
  // The time stamp is a count of posts, not a clock reading: the first message gets 1.
  queue.posted.push_back(Message{window, message, wParam, lParam, ++queue.clock, 0, 0});
  return true;
}

void PostQuitMessage(int exitCode) {
  Queue& queue = TheQueue();
  queue.quit = true;
  queue.exitCode = exitCode;
}

bool PeekMessageW(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                  std::uint32_t remove) {
  Queue& queue = TheQueue();
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    *message = *it;
    // Erasing invalidates the iterator, so the message is copied first and the loop is left at
    // once.
    if (remove & PM_REMOVE) queue.posted.erase(it);
    return true;
  }
  // WM_QUIT passes every filter.
  if (queue.quit) {
    *message = Message{nullptr, WM_QUIT, static_cast<std::uintptr_t>(queue.exitCode), 0, queue.clock, 0, 0};
    if (remove & PM_REMOVE) queue.quit = false;
    return true;
  }
  return false;
}

std::intptr_t DispatchMessageW(const Message* message) {
  if (!message || !message->hwnd) return 0;
  // The window may have been destroyed after the message was taken off the queue, where
  // RemovePostedMessages no longer reaches it.
  if (!IsWindow(message->hwnd)) {
    SetLastError(host::kErrorInvalidWindowHandle);
    return 0;
  }
  return host::CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

}  // namespace platform

namespace platform::host {

void RemovePostedMessages(WindowHandle handle) {
  auto& posted = TheQueue().posted;
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->hwnd == handle) it = posted.erase(it);
    else ++it;
  }
}

}  // namespace platform::host
