#pragma once
// Tells the program's own dialogs (made by DialogBoxParamW/CreateDialogParamW
// of the platform layer) from the system's, such as message boxes.
#include "platform/Handle.h"

namespace platform::win32 {

bool IsProgramDialog(WindowHandle window);

}  // namespace platform::win32
