// Steps inside real modal loops: a thread timer, whose callback the loop's
// own DispatchMessage runs while it waits.
#include "platform/testing/ModalSteps.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <utility>

namespace platform::testing {
namespace {

std::function<bool()> current;
UINT_PTR timer = 0;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (current && !current()) {
    KillTimer(nullptr, timer);
    timer = 0;
    current = nullptr;
  }
}

}  // namespace

WhileModal::WhileModal(std::function<bool()> step) {
  current = std::move(step);
  timer = SetTimer(nullptr, 0, 20, Tick);
}

WhileModal::~WhileModal() {
  if (timer) KillTimer(nullptr, timer);
  timer = 0;
  current = nullptr;
  // A tick already queued goes with the timer.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
}

bool ActivationIsThisThreadsOwn() { return false; }

WindowHandle FindDialog(const std::u16string& caption) {
  // Only this program's own: other programs on the desktop may show a dialog
  // of the same caption at the same time.
  HWND found = nullptr;
  while ((found = FindWindowExW(nullptr, found, L"#32770", win32::Wide(caption.c_str())))) {
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    if (process == GetCurrentProcessId()) return found;
  }
  return nullptr;
}

}  // namespace platform::testing
