// The host's files carry no hidden or system attribute.
#include "platform/testing/FileMarks.h"

namespace platform::testing {

bool MarkHiddenAndSystem(const std::u16string&) { return false; }

}  // namespace platform::testing
