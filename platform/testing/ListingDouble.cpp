// The folder listing as the test programs link it: FindFirstFileW and
// FindNextFileW stand in for the platform's own (the linker's --wrap, set by
// quorbel_platform_doubles) and hand over to them, unless a test planted a
// failure for the folder being listed (ListingFaults.h). The program itself
// links the listing alone.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/LongPath.h"
#include "platform/testing/ListingFaults.h"

// The listing's link names: the same on both targets, whose C++ names mangle alike.
#define QUORBEL_FIND_FIRST _ZN8platform14FindFirstFileWEPKDsPNS_8FindDataE
#define QUORBEL_FIND_NEXT _ZN8platform13FindNextFileWEPvPNS_8FindDataE
#define QUORBEL_JOIN(a, b) a##b
#define REAL(name) QUORBEL_JOIN(__real_, name)
#define DOUBLE(name) QUORBEL_JOIN(__wrap_, name)

using platform::FindData;
using platform::Handle;

extern "C" {
Handle REAL(QUORBEL_FIND_FIRST)(const char16_t*, FindData*);
bool REAL(QUORBEL_FIND_NEXT)(Handle, FindData*);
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
  // The listing of the folder that is open, and how many entries it gave.
  Handle listing = platform::INVALID_HANDLE_VALUE;
  std::uint32_t given = 0;
};

Fault& TheFault() {
  static Fault fault;
  return fault;
}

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

void Fail(Fault& fault) {
  ++fault.failures;
  if (fault.then) fault.then();
  platform::SetLastError(fault.error);
}

}  // namespace

extern "C" {

Handle DOUBLE(QUORBEL_FIND_FIRST)(const char16_t* pattern, FindData* data) {
  Fault& fault = TheFault();
  const bool planted = IsPlantedFolder(pattern);
  if (planted && fault.entries == 0) {
    Fail(fault);
    return platform::INVALID_HANDLE_VALUE;
  }
  Handle find = REAL(QUORBEL_FIND_FIRST)(pattern, data);
  // A handle's value comes back once its listing is closed.
  if (find == fault.listing) fault.listing = platform::INVALID_HANDLE_VALUE;
  if (planted && find != platform::INVALID_HANDLE_VALUE) {
    fault.listing = find;
    fault.given = 1;
  }
  return find;
}

bool DOUBLE(QUORBEL_FIND_NEXT)(Handle find, FindData* data) {
  Fault& fault = TheFault();
  if (fault.planted && find == fault.listing && find != platform::INVALID_HANDLE_VALUE) {
    if (fault.given == fault.entries) {
      fault.listing = platform::INVALID_HANDLE_VALUE;
      Fail(fault);
      return false;
    }
    if (!REAL(QUORBEL_FIND_NEXT)(find, data)) return false;
    ++fault.given;
    return true;
  }
  return REAL(QUORBEL_FIND_NEXT)(find, data);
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

}  // namespace platform::testing
