#pragma once
// The program's compiled resource file (.res), embedded by res/CMakeLists.txt.
#include <cstddef>

namespace platform::host {

extern const unsigned char kProgramResources[];
extern const std::size_t kProgramResourcesSize;

}  // namespace platform::host
