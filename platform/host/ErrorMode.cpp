// Linux shows no boxes for a failing drive: the mode is only kept, for the
// program to read back as it set it.
#include "platform/ErrorMode.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::uint32_t> errorMode{0};
}  // namespace

std::uint32_t GetErrorMode() { return errorMode.load(); }

std::uint32_t SetErrorMode(std::uint32_t mode) { return errorMode.exchange(mode); }

}  // namespace platform
