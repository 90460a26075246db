/*
 * Asks the file system for a path's attributes and tests the directory bit.
 */
#include "engine/FolderPresence.h"

#include <cstdint>

#include "platform/File.h"

bool FolderIsThere(const char16_t* path) {
  const std::uint32_t attributes = platform::GetFileAttributesW(path);
  // The failure value has every bit set, so the directory test alone would accept it.
  return attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY);
}
