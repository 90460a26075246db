// Steps inside the host's modal loops, through their idle hook.
#include "platform/testing/ModalSteps.h"

#include <utility>

#include "platform/host-windows/HostWindows.h"
#include "platform/host-windows/WindowObjects.h"

namespace platform::testing {

WhileModal::WhileModal(std::function<bool()> step) {
  // The loop ends its dialog as soon as the hook says false; what the last
  // step posted must still be dealt with first.
  host::SetIdleHandler([step = std::move(step), finished = false]() mutable {
    if (finished) return false;
    if (!step()) finished = true;
    return true;
  });
}

WhileModal::~WhileModal() { host::SetIdleHandler(nullptr); }

bool ActivationIsThisThreadsOwn() { return true; }

WindowHandle FindDialog(const std::u16string& caption) {
  for (WindowHandle handle : host::TopLevelWindows()) {
    const host::Window* w = host::LookupWindow(handle);
    if (w && w->kind == host::WindowKind::kDialog && !w->destroying && w->text == caption) return handle;
  }
  return nullptr;
}

}  // namespace platform::testing
