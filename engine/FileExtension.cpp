/*
 * One forward pass remembers the latest dot and forgets it at a backslash or space.
 */
#include "engine/FileExtension.h"

const char16_t* FindExtension(const char16_t* name) {
  const char16_t* dot = nullptr;
  const char16_t* p = name;
  for (; *p; ++p) {
    if (*p == u'.') dot = p;
    else if (*p == u'\\' || *p == u' ') dot = nullptr;
  }
  return dot ? dot : p;
}
