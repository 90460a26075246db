// The shell as the test programs link them: each call below stands in for the
// platform's own (the linker's --wrap, set by quorbel_platform_doubles). The
// special folder is found by the platform's shell and counted, unless a test
// names the folder or makes a step fail; associations and launches are the
// test's alone, so that no test starts a program. The program itself links
// the shell alone.
#include "platform/testing/ShellDouble.h"

#include <algorithm>
#include <map>

#include "platform/File.h"
#include "platform/Shell.h"

using platform::ItemIdList;
using platform::ShellAllocator;
using platform::WindowHandle;

extern "C" {
// With --wrap, the linker resolves these names to the platform's own functions. C linkage carries
// no parameter types, so a declaration that drifts from the platform's would still link.
std::int32_t __real_quorbel_SHGetMalloc(ShellAllocator*);
void __real_quorbel_ShellAllocatorFree(ShellAllocator, void*);
void __real_quorbel_ShellAllocatorRelease(ShellAllocator);
std::int32_t __real_quorbel_SHGetSpecialFolderLocation(WindowHandle, int, ItemIdList*);
bool __real_quorbel_SHGetPathFromIDListW(ItemIdList, char16_t*);
}

namespace platform::testing {
namespace {

// Both ShellExecuteW and FindExecutableW report success by a value above 32; the two failures
// below lie under that.
constexpr std::intptr_t kSuccess = 42;
constexpr std::intptr_t kFileNotFound = 2;                                // SE_ERR_FNF
constexpr std::intptr_t kNoAssociation = 31;                              // SE_ERR_NOASSOC
// Negative once signed, which is how callers tell a failed HRESULT.
constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL

// The test programs run the code under test on one thread.
struct ShellState {
  // Kept apart from the text, so that an empty folder name can be a test's answer too.
  bool appDataSet = false;
  std::u16string appData;
  ShellFailure failure = ShellFailure::kNone;
  // Keyed by the extension in lower case with its dot; storing and looking up both go through
  // LowerText.
  std::map<std::u16string, std::u16string> associations;
  std::intptr_t executeResult = kSuccess;
  bool findAnswerSet = false;
  std::intptr_t findResult = kSuccess;
  std::u16string findProgram;
  std::vector<ShellExecuteCall> launches;
  std::vector<std::u16string> questions;
  int live = 0;
};

// Made at first use and never replaced, only assigned to: references handed out by the log
// functions stay valid across ResetShell, though their contents go.
ShellState& State() {
  static ShellState state;
  return state;
}

// Folds ASCII letters only.
std::u16string LowerText(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return text;
}

// The extension of a path's last part, with its dot; empty when none.
std::u16string ExtensionOf(const std::u16string& path) {
  // A dot before the last backslash belongs to a folder: "D:\a.b\page" has no extension, while
  // "D:\a\Page.HTML" gives ".html".
  const std::size_t dot = path.rfind(u'.');
  const std::size_t slash = path.rfind(u'\\');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return std::u16string();
  return LowerText(path.substr(dot));
}

}  // namespace

// Calls the real functions directly, so a planted failure or a named folder does not change the
// answer, and the count of live objects is not touched. Any step that fails gives an empty string.
std::u16string DefaultAppDataFolder() {
  ShellAllocator allocator = nullptr;
  if (__real_quorbel_SHGetMalloc(&allocator) < 0) return std::u16string();
  ItemIdList list = nullptr;
  char16_t path[MAX_PATH] = {};
  if (__real_quorbel_SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list) >= 0) {
    if (!__real_quorbel_SHGetPathFromIDListW(list, path)) path[0] = u'\0';
    __real_quorbel_ShellAllocatorFree(allocator, list);
  }
  // Released last, since the list has to be freed through this allocator first.
  __real_quorbel_ShellAllocatorRelease(allocator);
  return path;
}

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

// Holds for every later question about an existing file, whatever its extension, until ResetShell.
void SetFindExecutableAnswer(std::intptr_t result, const std::u16string& program) {
  State().findAnswerSet = true;
  State().findResult = result;
  State().findProgram = program;
}

const std::vector<ShellExecuteCall>& ShellExecuteLog() { return State().launches; }

const std::vector<std::u16string>& FindExecutableLog() { return State().questions; }

int LiveShellObjects() { return State().live; }

void ResetShell() {
  // Without this, an allocator taken before the reset and released after it would bring the count
  // to -1 instead of 0.
  const int live = State().live;
  State() = ShellState();
  State().live = live;  // what is still out there stays counted
}

}  // namespace platform::testing

using platform::testing::ShellFailure;
using platform::testing::State;

extern "C" {

std::int32_t __wrap_quorbel_SHGetMalloc(ShellAllocator* allocator) {
  // The planted failure hands out nothing, so the count stays as it is and the caller has nothing
  // to release.
  if (State().failure == ShellFailure::kAllocator) {
    *allocator = nullptr;
    return platform::testing::kFailed;
  }
  const std::int32_t result = __real_quorbel_SHGetMalloc(allocator);
  if (result >= 0) ++State().live;
  return result;
}

void __wrap_quorbel_ShellAllocatorFree(ShellAllocator allocator, void* memory) {
  // A null pointer was not counted when it was handed out, so it is not taken off here. Any other
  // block freed through the allocator counts as one item list.
  if (memory) --State().live;
  __real_quorbel_ShellAllocatorFree(allocator, memory);
}

void __wrap_quorbel_ShellAllocatorRelease(ShellAllocator allocator) {
  --State().live;
  __real_quorbel_ShellAllocatorRelease(allocator);
}

std::int32_t __wrap_quorbel_SHGetSpecialFolderLocation(WindowHandle owner, int folder, ItemIdList* list) {
  if (State().failure == ShellFailure::kFolderLocation) {
    *list = nullptr;
    return platform::testing::kFailed;
  }
  const std::int32_t result = __real_quorbel_SHGetSpecialFolderLocation(owner, folder, list);
  // A success without a list adds nothing, to match the free above.
  if (result >= 0 && *list) ++State().live;
  return result;
}

bool __wrap_quorbel_SHGetPathFromIDListW(ItemIdList list, char16_t* path) {
  if (State().failure == ShellFailure::kPathFromList) {
    path[0] = u'\0';
    return false;
  }
  // A named folder is given for whatever list comes in: the list is not looked at, so every
  // special folder resolves to the same path.
  if (!State().appDataSet) return __real_quorbel_SHGetPathFromIDListW(list, path);
  const std::u16string& folder = State().appData;
  // The caller's buffer is taken to hold MAX_PATH (260) units with the terminator: 259 units still
  // fit, and a longer name fails with an empty path instead of being cut.
  if (folder.size() >= static_cast<std::size_t>(platform::MAX_PATH)) {
    path[0] = u'\0';
    return false;
  }
  folder.copy(path, folder.size());
  path[folder.size()] = u'\0';
  return true;
}

std::intptr_t __wrap_quorbel_FindExecutableW(const char16_t* file, const char16_t*, char16_t* result) {
  result[0] = u'\0';
  // Recorded before the file is looked for, so questions about missing files are in the log as
  // well. The file must not be null.
  State().questions.emplace_back(file);
  // Comes ahead of the test's own answer: a path that does not exist gives kFileNotFound even
  // after SetFindExecutableAnswer.
  if (platform::GetFileAttributesW(file) == platform::INVALID_FILE_ATTRIBUTES)
    return platform::testing::kFileNotFound;
  const std::u16string* program = &State().findProgram;
  std::intptr_t answer = State().findResult;
  if (!State().findAnswerSet) {
    auto found = State().associations.find(platform::testing::ExtensionOf(file));
    if (found == State().associations.end()) return platform::testing::kNoAssociation;
    program = &found->second;
    answer = platform::testing::kSuccess;
  }
  // Unlike the folder path above, a program name that is too long is cut to 259 units, and the
  // answer stays the same.
  const std::size_t n = std::min(program->size(), static_cast<std::size_t>(platform::MAX_PATH - 1));
  program->copy(result, n);
  result[n] = u'\0';
  // May be a failure value with program text beside it, when the test set the two so.
  return answer;
}

std::intptr_t __wrap_quorbel_ShellExecuteW(WindowHandle, const char16_t* verb, const char16_t* file,
                                           const char16_t* parameters, const char16_t* directory, int show) {
  // The texts are copied, so the record outlives the caller's buffers. A null verb or parameter
  // text is stored as empty and told from an empty one by its flag; of the directory only its
  // presence is kept.
  State().launches.push_back(platform::testing::ShellExecuteCall{
      verb ? verb : u"", verb != nullptr, file ? file : u"", parameters ? parameters : u"", parameters != nullptr,
      directory != nullptr, show});
  return State().executeResult;
}

}  // extern "C"
