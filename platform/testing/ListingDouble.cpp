// The folder listing as the test programs link it: FindFirstFileW,
// FindNextFileW and FindClose stand in for the platform's own (the linker's
// --wrap, set by quorbel_platform_doubles) and hand over to them, unless a
// test planted a failure for the folder being listed (ListingFaults.h). The
// entries that such a listing gives before it fails are read at its start and
// its real listing closed, so that the test's step at the failure finds no
// listing open (Wine renames no folder while one is). Entries of a name a
// test marked (ListedAs) come with the attributes and tag it gave. The
// program itself links the listing alone.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/LongPath.h"
#include "platform/testing/ListingFaults.h"

using platform::FindData;
using platform::Handle;

extern "C" {
Handle __real_quorbel_FindFirstFileW(const char16_t*, FindData*);
bool __real_quorbel_FindNextFileW(Handle, FindData*);
bool __real_quorbel_FindClose(Handle);
}

namespace {

// One planted failure at a time, on the one thread the tests run.
struct Fault {
  bool planted = false;
  std::u16string pattern;  // the folder and "\*", in lower case
  std::uint32_t entries = 0;
  std::uint32_t error = 0;
  std::function<void()> then;
  std::uint32_t failures = 0;
  // The open listing of the folder: what it gave at its start, what of it
  // was handed out, and whether the folder had no more (a normal end).
  bool open = false;
  std::vector<FindData> read;
  std::size_t given = 0;
  bool endedEarly = false;
};

Fault& TheFault() {
  static Fault fault;
  return fault;
}

// The handle of the planted listing: no real listing's.
Handle PlantedHandle() { return &TheFault(); }

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

bool IsPlantedFolder(const char16_t* pattern) {
  const Fault& fault = TheFault();
  if (!fault.planted || !pattern) return false;
  if (std::char_traits<char16_t>::compare(pattern, platform::kLongPathPrefix, platform::kLongPathPrefixUnits) ==
      0)
    pattern += platform::kLongPathPrefixUnits;
  std::size_t i = 0;
  for (; pattern[i] && i < fault.pattern.size(); ++i)
    if (Lower(pattern[i]) != fault.pattern[i]) return false;
  return i == fault.pattern.size() && pattern[i] == u'\0';
}

// Names listed otherwise than they are, in lower case.
struct Mark {
  std::u16string name;
  std::uint32_t attributes;
  std::uint32_t reparseTag;
};

std::vector<Mark>& TheMarks() {
  static std::vector<Mark> marks;
  return marks;
}

bool SameName(const char16_t* name, const std::u16string& lower) {
  std::size_t i = 0;
  for (; name[i] && i < lower.size(); ++i)
    if (Lower(name[i]) != lower[i]) return false;
  return i == lower.size() && name[i] == u'\0';
}

// Gives the entry what a test marked it with.
void Remark(FindData* data) {
  for (const Mark& mark : TheMarks()) {
    if (!SameName(data->name, mark.name)) continue;
    data->attributes = mark.attributes;
    data->reparseTag = mark.reparseTag;
  }
}

Handle Listed(Handle find, FindData* data) {
  if (find != platform::INVALID_HANDLE_VALUE) Remark(data);
  return find;
}

void Fail(Fault& fault) {
  ++fault.failures;
  if (fault.then) fault.then();
  platform::SetLastError(fault.error);
}

}  // namespace

extern "C" {

Handle __wrap_quorbel_FindFirstFileW(const char16_t* pattern, FindData* data) {
  if (!IsPlantedFolder(pattern)) return Listed(__real_quorbel_FindFirstFileW(pattern, data), data);
  Fault& fault = TheFault();
  if (fault.entries == 0) {
    Fail(fault);
    return platform::INVALID_HANDLE_VALUE;
  }
  fault.read.assign(1, FindData{});
  Handle find = __real_quorbel_FindFirstFileW(pattern, &fault.read[0]);
  if (find == platform::INVALID_HANDLE_VALUE) return find;
  fault.endedEarly = false;
  while (fault.read.size() < fault.entries) {
    FindData next{};
    if (!__real_quorbel_FindNextFileW(find, &next)) {
      fault.endedEarly = true;
      break;
    }
    fault.read.push_back(next);
  }
  __real_quorbel_FindClose(find);
  fault.open = true;
  fault.given = 1;
  *data = fault.read[0];
  return PlantedHandle();
}

bool __wrap_quorbel_FindNextFileW(Handle find, FindData* data) {
  Fault& fault = TheFault();
  if (find != PlantedHandle() || !fault.open) {
    if (!__real_quorbel_FindNextFileW(find, data)) return false;
    Remark(data);
    return true;
  }
  if (fault.given < fault.read.size()) {
    *data = fault.read[fault.given++];
    return true;
  }
  if (fault.endedEarly) {
    platform::SetLastError(platform::ERROR_NO_MORE_FILES);
    return false;
  }
  Fail(fault);
  return false;
}

bool __wrap_quorbel_FindClose(Handle find) {
  Fault& fault = TheFault();
  if (find != PlantedHandle()) return __real_quorbel_FindClose(find);
  fault.open = false;
  return true;
}

}  // extern "C"

namespace platform::testing {

ListingFails::ListingFails(std::u16string folder, std::uint32_t entries, std::uint32_t error,
                           std::function<void()> then) {
  Fault& fault = TheFault();
  fault = Fault();
  for (char16_t& unit : folder) unit = Lower(unit);
  fault.pattern = std::move(folder) + u"\\*";
  fault.entries = entries;
  fault.error = error;
  fault.then = std::move(then);
  fault.planted = true;
}

ListingFails::~ListingFails() { TheFault() = Fault(); }

std::uint32_t ListingFails::failures() const { return TheFault().failures; }

ListedAs::ListedAs(std::u16string name, std::uint32_t attributes, std::uint32_t reparseTag) {
  for (char16_t& unit : name) unit = Lower(unit);
  TheMarks().push_back({std::move(name), attributes, reparseTag});
}

ListedAs::~ListedAs() { TheMarks().pop_back(); }

}  // namespace platform::testing
