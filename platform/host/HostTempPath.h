#pragma once
// Tests: the text GetTempPathW gives in place of C:\Temp\ while it is not
// empty. Windows never gives more than one backslash at the end of it, but the
// program must not rely on that.
#include <string>

namespace platform::host {

void SetTempPathText(const std::u16string& text);
const std::u16string& TempPathText();

}  // namespace platform::host
