/*
 * Keeps one shared text, empty until set; a reference got earlier shows later changes too.
 */
#include "platform/host/HostTempPath.h"

namespace platform::host {
namespace {
std::u16string& Text() {
  static std::u16string text;
  return text;
}
}  // namespace

void SetTempPathText(const std::u16string& text) { Text() = text; }

const std::u16string& TempPathText() { return Text(); }

}  // namespace platform::host
