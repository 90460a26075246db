#pragma once
// A dialog procedure that records what reaches it, for the window tests.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Window.h"

namespace spy {

struct Seen {
  platform::WindowHandle hwnd;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

struct State {
  std::vector<Seen> seen;
  platform::WindowHandle dialog = nullptr;
  std::function<void(platform::WindowHandle)> onInit;
  // OK and Cancel clicks end the dialog with this plus their id; 0: they don't.
  std::intptr_t endBase = 0;
};

inline State& The() {
  static State state;
  return state;
}

inline void Reset() { The() = State(); }

constexpr std::uint32_t kAnswered = platform::WM_USER + 1;  // answered 42 through the result slot

inline std::intptr_t Procedure(platform::WindowHandle hwnd, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  State& state = The();
  state.seen.push_back(Seen{hwnd, message, wParam, lParam});
  switch (message) {
    case platform::WM_INITDIALOG:
      state.dialog = hwnd;
      if (state.onInit) state.onInit(hwnd);
      return 1;
    case platform::WM_COMMAND:
      if (state.endBase && (wParam == platform::MakeCommandWParam(platform::IDOK, platform::BN_CLICKED) ||
                            wParam == platform::MakeCommandWParam(platform::IDCANCEL, platform::BN_CLICKED)))
        platform::EndDialog(hwnd, state.endBase + static_cast<std::intptr_t>(wParam));
      return 1;
    case kAnswered:
      platform::SetDialogResult(hwnd, 42);
      return 1;
    default:
      return 0;
  }
}

// The commands the procedure saw with exactly this word; the platform may
// send others (focus notifications of the controls).
inline std::vector<Seen> Commands(std::uintptr_t wParam) {
  std::vector<Seen> found;
  for (const Seen& s : The().seen)
    if (s.message == platform::WM_COMMAND && s.wParam == wParam) found.push_back(s);
  return found;
}

inline int Count(std::uint32_t message) {
  int n = 0;
  for (const Seen& s : The().seen) n += s.message == message;
  return n;
}

// Delivers whatever is pending in the range.
inline void Pump(std::uint32_t low = 0, std::uint32_t high = 0) {
  platform::Message message;
  for (int i = 0; i < 1000 && platform::PeekMessageW(&message, nullptr, low, high, platform::PM_REMOVE); ++i)
    if (message.message != platform::WM_QUIT) platform::DispatchMessageW(&message);
}

}  // namespace spy
