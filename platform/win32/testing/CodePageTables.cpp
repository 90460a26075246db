// Windows reads its own tables; a test cannot give it others.
#include "platform/testing/CodePageTables.h"

namespace platform::testing {

CodePageTables::CodePageTables(const std::vector<std::pair<std::uint32_t, std::string>>&) {}

CodePageTables::~CodePageTables() = default;

}  // namespace platform::testing
