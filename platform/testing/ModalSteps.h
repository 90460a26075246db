#pragma once
// Lets a test act from inside a modal loop that it started and that would
// otherwise wait for a person: the step runs whenever the loop is idle (on
// host from the loop's idle hook, on Windows from a thread timer) until it
// returns false.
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

// A top-level dialog of this program with exactly this caption, or null.
WindowHandle FindDialog(const std::u16string& caption);

}  // namespace platform::testing
