#pragma once
// Attributes a test gives a file that the program itself never sets.
#include <string>

namespace platform::testing {

// Marks the file hidden and system, as another program may leave it. False
// where the target's files have no such attributes (the test then skips).
bool MarkHiddenAndSystem(const std::u16string& path);

}  // namespace platform::testing
