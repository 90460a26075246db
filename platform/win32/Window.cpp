// The thread's message queue, control texts and states, and message boxes,
// over user32. Our message record is laid out as MSG and crosses as it is.
#include "platform/Window.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <cstddef>

namespace platform {
namespace {

// Messages are passed by casting the pointer, without copying fields, so each field checked here
// must sit where user32 reads and writes it.
static_assert(sizeof(Message) == sizeof(MSG), "Message must be laid out as MSG");
static_assert(offsetof(Message, hwnd) == offsetof(MSG, hwnd), "Message must be laid out as MSG");
static_assert(offsetof(Message, message) == offsetof(MSG, message), "Message must be laid out as MSG");
static_assert(offsetof(Message, wParam) == offsetof(MSG, wParam), "Message must be laid out as MSG");
static_assert(offsetof(Message, lParam) == offsetof(MSG, lParam), "Message must be laid out as MSG");
static_assert(offsetof(Message, time) == offsetof(MSG, time), "Message must be laid out as MSG");
// Our record holds the point as two separate fields, so each is matched with its half of pt.
static_assert(offsetof(Message, x) == offsetof(MSG, pt.x), "Message must be laid out as MSG");
static_assert(offsetof(Message, y) == offsetof(MSG, pt.y), "Message must be laid out as MSG");

HWND Hwnd(WindowHandle window) { return static_cast<HWND>(window); }

}  // namespace

// Returns at once, with false when no message matches. The remove flags decide whether a found
// message stays in the queue; WM_QUIT also counts as found, so the caller has to check for it.
bool PeekMessageW(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                  std::uint32_t remove) {
  return ::PeekMessageW(reinterpret_cast<MSG*>(message), Hwnd(window), filterMin, filterMax, remove) != FALSE;
}

// The result is whatever the window procedure returned for the message.
std::intptr_t DispatchMessageW(const Message* message) {
  return ::DispatchMessageW(reinterpret_cast<const MSG*>(message));
}

// True means only that the message was queued, not that it was handled. Anything lParam points to
// must therefore outlive this call.
bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return ::PostMessageW(Hwnd(window), message, wParam, lParam) != FALSE;
}

// Does not end the loop itself: the queue yields WM_QUIT with this code in wParam once no other
// posted messages are left.
void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

// Returns only after the window procedure has handled the message, so pointers to the caller's
// locals may be passed.
std::intptr_t SendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
  return ::SendMessageW(Hwnd(window), message, wParam, lParam);
}

bool SetWindowTextW(WindowHandle window, const char16_t* text) {
  return ::SetWindowTextW(Hwnd(window), win32::Wide(text)) != FALSE;
}

// The length leaves out the terminator and can exceed the real one, so allocate one unit more and
// trust the count from GetWindowTextW.
int GetWindowTextLengthW(WindowHandle window) { return ::GetWindowTextLengthW(Hwnd(window)); }

// Capacity includes the terminator: with 5, at most 4 units of text arrive. 0 stands for empty
// text as well as for failure.
int GetWindowTextW(WindowHandle window, char16_t* buffer, int capacity) {
  return ::GetWindowTextW(Hwnd(window), win32::Wide(buffer), capacity);
}

// The result is the earlier state, not success: true when the window was disabled before the call.
bool EnableWindow(WindowHandle window, bool enable) {
  return ::EnableWindow(Hwnd(window), enable ? TRUE : FALSE) != FALSE;
}

bool IsWindowEnabled(WindowHandle window) { return ::IsWindowEnabled(Hwnd(window)) != FALSE; }

// Takes the parents into account: a window with its own visible style still gives false inside a
// hidden parent.
bool IsWindowVisible(WindowHandle window) { return ::IsWindowVisible(Hwnd(window)) != FALSE; }

WindowHandle GetDlgItem(WindowHandle dialog, int id) { return ::GetDlgItem(Hwnd(dialog), id); }

int GetDlgCtrlID(WindowHandle window) { return ::GetDlgCtrlID(Hwnd(window)); }

bool IsWindow(WindowHandle window) { return ::IsWindow(Hwnd(window)) != FALSE; }

WindowHandle GetWindow(WindowHandle window, std::uint32_t relation) {
  return ::GetWindow(Hwnd(window), relation);
}

// For a popup window this gives the owner instead of a parent.
WindowHandle GetParent(WindowHandle window) { return ::GetParent(Hwnd(window)); }

std::int32_t GetWindowLongW(WindowHandle window, int index) { return ::GetWindowLongW(Hwnd(window), index); }

// Gives the window itself when it owns no popup that was active more recently.
WindowHandle GetLastActivePopup(WindowHandle window) { return ::GetLastActivePopup(Hwnd(window)); }

WindowHandle GetActiveWindow() { return ::GetActiveWindow(); }

// Returns the window that was active before, so that the caller can restore it later.
WindowHandle SetActiveWindow(WindowHandle window) { return ::SetActiveWindow(Hwnd(window)); }

// Blocks until the box is answered but runs a message loop meanwhile, so the thread's other
// windows can still be called. 0 means that no box could be shown.
int MessageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type) {
  return ::MessageBoxW(Hwnd(owner), win32::Wide(text), win32::Wide(caption), type);
}

}  // namespace platform
