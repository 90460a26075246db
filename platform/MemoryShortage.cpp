#include "platform/MemoryShortage.h"

namespace platform {
namespace {
bool ranShort = false;
}  // namespace

void NoteMemoryShortage() { ranShort = true; }
bool MemoryRanShort() { return ranShort; }
void ForgetMemoryShortage() { ranShort = false; }

}  // namespace platform
