// The statistics table filled by hand, for tests of the table and of the
// report: the program itself files entries through Update only.
#include <cstdlib>

#include "engine/ExtensionStatMap.h"

ExtensionStat& ExtensionStatMap::operator[](const char16_t* key) {
  bool inserted = false;
  Record* record = Find(key, inserted);
  if (!record) std::abort();
  return record->value;
}
