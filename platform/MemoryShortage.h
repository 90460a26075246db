#pragma once
// Memory that ran out where no caller could be told as such: in a handler
// that the system called (an exception must not unwind through its code), in
// minizip, in the archive reader's windows, in the statistics table. One
// record that each of them writes; the running scan reads it at its end and
// ends as a report that could not be written. One thread runs all of this.
#include <cstdint>

namespace platform {

void NoteMemoryShortage();
// How many shortages were noted since the latest forgetting. A layer that
// must tell whether one happened during a call of its own compares the count
// before and after it.
std::uint32_t MemoryShortages();
bool MemoryRanShort();
void ForgetMemoryShortage();

}  // namespace platform
