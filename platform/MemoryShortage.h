#pragma once
// Memory that ran out where no caller could be told: in a handler that the
// system called (an exception must not unwind through its code), or in the
// archive reader under the walk. The running scan asks at its end and ends
// as a report that could not be written. One thread runs all of this.
namespace platform {

void NoteMemoryShortage();
bool MemoryRanShort();
void ForgetMemoryShortage();

}  // namespace platform
