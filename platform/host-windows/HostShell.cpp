// The shell of the host build: special folders, associations and launches,
// all in memory and recorded; nothing is ever started.
#include "platform/host-windows/HostShell.h"

#include <algorithm>
#include <map>

#include "platform/File.h"
#include "platform/Shell.h"

namespace platform::host {
namespace {

constexpr std::intptr_t kSuccess = 42;
constexpr std::intptr_t kFileNotFound = 2;                                // SE_ERR_FNF
constexpr std::intptr_t kNoAssociation = 31;                              // SE_ERR_NOASSOC
constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL

struct ItemList {
  int folder;
};

struct ShellState {
  bool appDataSet = false;
  std::u16string appData;
  ShellFailure failure = ShellFailure::kNone;
  std::map<std::u16string, std::u16string> associations;
  std::intptr_t executeResult = kSuccess;
  bool findAnswerSet = false;
  std::intptr_t findResult = kSuccess;
  std::u16string findProgram;
  std::vector<ShellExecuteCall> launches;
  std::vector<std::u16string> questions;
  int live = 0;
  int allocatorToken = 0;
};

ShellState& State() {
  static ShellState state;
  return state;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string LowerText(std::u16string text) {
  for (char16_t& c : text) c = Lower(c);
  return text;
}

// The extension of a path's last part, with its dot; empty when none.
std::u16string ExtensionOf(const std::u16string& path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t slash = path.rfind(u'\\');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return std::u16string();
  return LowerText(path.substr(dot));
}

void MakeFolders(const std::u16string& path) {
  for (std::size_t slash = path.find(u'\\', 3); slash != std::u16string::npos;
       slash = path.find(u'\\', slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str());
  CreateDirectoryW(path.c_str());
}

}  // namespace

std::u16string DefaultAppDataFolder() { return u"C:\\Users\\quorbel\\AppData\\Roaming"; }

void SetAppDataFolder(const std::u16string& path) {
  State().appDataSet = true;
  State().appData = path;
}

void SetShellFailure(ShellFailure failure) { State().failure = failure; }

void SetFileAssociation(const std::u16string& extension, const std::u16string& program) {
  if (program.empty()) {
    State().associations.erase(LowerText(extension));
  } else {
    State().associations[LowerText(extension)] = program;
  }
}

void SetShellExecuteResult(std::intptr_t result) { State().executeResult = result; }

void SetFindExecutableAnswer(std::intptr_t result, const std::u16string& program) {
  State().findAnswerSet = true;
  State().findResult = result;
  State().findProgram = program;
}

const std::vector<ShellExecuteCall>& ShellExecuteLog() { return State().launches; }

const std::vector<std::u16string>& FindExecutableLog() { return State().questions; }

int LiveShellObjects() { return State().live; }

void ResetShell() {
  const int live = State().live;
  State() = ShellState();
  State().live = live;  // what is still out there stays counted
}

}  // namespace platform::host

namespace platform {

using host::State;

std::int32_t SHGetMalloc(ShellAllocator* allocator) {
  if (!allocator) return host::kFailed;
  if (State().failure == host::ShellFailure::kAllocator) {
    *allocator = nullptr;
    return host::kFailed;
  }
  ++State().live;
  *allocator = &State().allocatorToken;
  return 0;
}

void ShellAllocatorFree(ShellAllocator allocator, void* memory) {
  if (allocator != &State().allocatorToken || !memory) return;
  delete static_cast<host::ItemList*>(memory);
  --State().live;
}

void ShellAllocatorRelease(ShellAllocator allocator) {
  if (allocator == &State().allocatorToken) --State().live;
}

std::int32_t SHGetSpecialFolderLocation(WindowHandle, int folder, ItemIdList* list) {
  if (!list) return host::kFailed;
  *list = nullptr;
  if (State().failure == host::ShellFailure::kFolderLocation || folder != CSIDL_APPDATA) return host::kFailed;
  ++State().live;
  *list = new host::ItemList{folder};
  return 0;
}

bool SHGetPathFromIDListW(ItemIdList list, char16_t* path) {
  if (!list || !path) return false;
  if (State().failure == host::ShellFailure::kPathFromList) {
    path[0] = u'\0';
    return false;
  }
  std::u16string folder = State().appDataSet ? State().appData : host::DefaultAppDataFolder();
  if (!State().appDataSet) host::MakeFolders(folder);
  if (folder.size() >= static_cast<std::size_t>(MAX_PATH)) {
    path[0] = u'\0';
    return false;
  }
  folder.copy(path, folder.size());
  path[folder.size()] = u'\0';
  return true;
}

std::intptr_t FindExecutableW(const char16_t* file, const char16_t*, char16_t* result) {
  if (!file || !result) return host::kFileNotFound;
  result[0] = u'\0';
  State().questions.emplace_back(file);
  if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return host::kFileNotFound;
  const std::u16string* program = &State().findProgram;
  std::intptr_t answer = State().findResult;
  if (!State().findAnswerSet) {
    auto found = State().associations.find(host::ExtensionOf(file));
    if (found == State().associations.end()) return host::kNoAssociation;
    program = &found->second;
    answer = host::kSuccess;
  }
  const std::size_t n = std::min(program->size(), static_cast<std::size_t>(MAX_PATH - 1));
  program->copy(result, n);
  result[n] = u'\0';
  return answer;
}

std::intptr_t ShellExecuteW(WindowHandle, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                            const char16_t* directory, int show) {
  State().launches.push_back(host::ShellExecuteCall{verb ? verb : u"", file ? file : u"",
                                                    parameters ? parameters : u"", parameters != nullptr,
                                                    directory != nullptr, show});
  return State().executeResult;
}

}  // namespace platform
