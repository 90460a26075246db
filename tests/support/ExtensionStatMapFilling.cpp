// The statistics table filled by hand, for tests of the table and of the
// report: the program itself files entries through Update only.
#include <cstdlib>

#include "engine/ExtensionStatMap.h"

ExtensionStat& ExtensionStatMap::operator[](const char16_t* key) {
  const Hashes hashes = HashesOf(key);
  Node* node = Find(key, hashes.probe);
  if (!node) node = Insert(key, hashes);
  if (!node) std::abort();
  return node->value;
}
