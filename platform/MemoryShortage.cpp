/*
 * Keeps one count for the whole process.
 */
#include "platform/MemoryShortage.h"

namespace platform {
namespace {
std::uint32_t shortages = 0;
}  // namespace

void NoteMemoryShortage() {
  // Stops at the maximum, since wrapping to 0 would read as no shortage.
  if (shortages != ~std::uint32_t{0}) ++shortages;
}
std::uint32_t MemoryShortages() { return shortages; }
bool MemoryRanShort() { return shortages != 0; }
void ForgetMemoryShortage() { shortages = 0; }

}  // namespace platform
