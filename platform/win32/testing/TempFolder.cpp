// Under Windows the temporary folder comes from TMP first: it names a folder
// that does not exist while the object lives.
#include "platform/testing/TempFolder.h"

#include <windows.h>

#include <string>

namespace platform::testing {
namespace {
std::wstring saved;
bool hadValue = false;
}  // namespace

MissingTempFolder::MissingTempFolder() {
  wchar_t value[32768];
  const DWORD n = GetEnvironmentVariableW(L"TMP", value, 32768);
  hadValue = n > 0 && n < 32768;
  saved = hadValue ? std::wstring(value, n) : std::wstring();
  active_ = SetEnvironmentVariableW(L"TMP", L"C:\\quorbel-no-such-folder") != FALSE;
}

MissingTempFolder::~MissingTempFolder() { SetEnvironmentVariableW(L"TMP", hadValue ? saved.c_str() : nullptr); }

}  // namespace platform::testing
