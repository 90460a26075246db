// The shell of the host build: the application-data folder is a folder on C:,
// made when first asked for; no file type has a program, and nothing starts.
// What a test needs besides comes from the test programs' shell double.
#include <string>

#include "platform/File.h"
#include "platform/Shell.h"

namespace platform {
namespace {

constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL
constexpr std::intptr_t kNoAssociation = 31;                              // SE_ERR_NOASSOC
constexpr char16_t kAppData[] = u"C:\\Users\\quorbel\\AppData\\Roaming";

int allocatorToken = 0;
int appDataList = 0;

}  // namespace

std::int32_t SHGetMalloc(ShellAllocator* allocator) {
  *allocator = &allocatorToken;
  return 0;
}

void ShellAllocatorFree(ShellAllocator, void*) {}

void ShellAllocatorRelease(ShellAllocator) {}

std::int32_t SHGetSpecialFolderLocation(WindowHandle, int folder, ItemIdList* list) {
  *list = folder == CSIDL_APPDATA ? &appDataList : nullptr;
  return *list ? 0 : kFailed;
}

bool SHGetPathFromIDListW(ItemIdList list, char16_t* path) {
  if (list != &appDataList) return false;
  const std::u16string folder = kAppData;
  for (std::size_t slash = folder.find(u'\\', 3); slash != std::u16string::npos;
       slash = folder.find(u'\\', slash + 1))
    CreateDirectoryW(folder.substr(0, slash).c_str());
  CreateDirectoryW(folder.c_str());
  folder.copy(path, folder.size());
  path[folder.size()] = u'\0';
  return true;
}

std::intptr_t FindExecutableW(const char16_t*, const char16_t*, char16_t* result) {
  result[0] = u'\0';
  return kNoAssociation;
}

std::intptr_t ShellExecuteW(WindowHandle, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                            int) {
  return kNoAssociation;
}

}  // namespace platform
