#pragma once
// Records the texts of the message boxes shown while it lives and answers each
// with OK, so that a test can run code that shows one.
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<std::u16string> texts() const;
  // Runs look as each box is shown, before it is answered: for what a test
  // must see while the box is up.
  void WhenShown(std::function<void()> look);
};

}  // namespace platform::testing
