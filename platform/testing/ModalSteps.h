#pragma once
// Lets a test act from inside a modal loop that it started and that would
// otherwise wait for a person: the step runs whenever the loop is idle (from
// a thread timer) until it returns false.
#include <functional>
#include <string>

#include "platform/Handle.h"

namespace platform::testing {

class WhileModal {
 public:
  explicit WhileModal(std::function<bool()> step);
  ~WhileModal();
  WhileModal(const WhileModal&) = delete;
  WhileModal& operator=(const WhileModal&) = delete;
};

// Whether this thread's active window changes only by what it does itself.
// Not under Wine, where the test programs share one desktop and any of them
// may take the activation at any moment: activation is checked in the
// end-to-end run, which has a display of its own.
bool ActivationIsThisThreadsOwn();

// A top-level dialog of this program with exactly this caption, or null.
WindowHandle FindDialog(const std::u16string& caption);

}  // namespace platform::testing
