#pragma once
// What the host's in-memory window layer offers tests beyond the Windows
// services: the modal loop's idle hook and the record of message boxes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace platform::host {

// Called by a modal dialog's loop whenever the queue is empty and the dialog
// has not ended; it posts what the test wants next and returns true, or
// false when it has nothing more. Without a handler, or once it gives up,
// the loop ends the dialog with -1: no other thread could ever post, so
// waiting would hang. An empty function removes the handler.
void SetIdleHandler(std::function<bool()> handler);

struct MessageBoxRecord {
  WindowHandle owner;
  std::u16string text;
  std::u16string caption;
  std::uint32_t type;
};

// Every message box shown in the process, oldest first; each was answered OK.
const std::vector<MessageBoxRecord>& MessageBoxLog();
// Called as each box is shown, before it is answered; an empty function
// removes it.
void SetMessageBoxHandler(std::function<void()> handler);

}  // namespace platform::host
