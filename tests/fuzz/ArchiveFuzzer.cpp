// libFuzzer target: any bytes as a .zip file on a fixture drive, opened,
// asked for its count, every entry (up to a cap) in order and a few out of
// order, and closed. Crashes, leaks, hangs and broken promises of the
// reader (an unterminated name, an unknown result) end the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/ZipArchive.h"
#include "platform/testing/FixtureDrive.h"

namespace {

constexpr std::int64_t kMostEntriesAsked = 4096;

void Require(bool promise) {
  if (!promise) std::abort();
}

bool KnownResult(ZipResult result) {
  return result == ZRES_OK || result == ZRES_BAD_CENTRAL_RECORD || result == ZRES_BAD_LOCAL_HEADER ||
         result == ZRES_READ_FAILED || result == ZRES_BAD_ARGUMENT;
}

void Ask(ZipHandle* zip, std::int64_t index, std::int64_t count) {
  ZipEntry entry;
  entry.compressedSize = 0xC0FFEE;
  const ZipResult result = GetArchiveEntry(zip, index, &entry);
  Require(KnownResult(result));
  Require(std::find(entry.name, entry.name + 260, u'\0') != entry.name + 260);
  Require((result == ZRES_BAD_ARGUMENT) == (index < -1 || index >= count));
  if (result == ZRES_OK) Require(entry.index == (index == -1 ? count : index));
  else
    Require(entry.index == 0 && entry.name[0] == u'\0' && entry.uncompressedSize == 0 &&
            entry.compressedSize == 0xC0FFEE);
  // Read to its terminator, which lies within the longest name a record can hold.
  Require(std::char_traits<char16_t>::length(GetArchiveEntryNameEnd(zip)) < 65536);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::testing::FixtureDrive drive;
  static const std::u16string path = drive.path(u"input.zip");
  drive.MakeFile(u"input.zip", std::string(reinterpret_cast<const char*>(data), size));

  unique_zip zip(OpenArchive(path.c_str()));
  if (!zip) return 0;
  ZipEntry entry;
  Require(GetArchiveEntry(zip.get(), -1, &entry) == ZRES_OK);
  const std::int64_t count = entry.index;
  Require(count >= 0 && static_cast<std::uint64_t>(count) <= size / 46);

  const std::int64_t asked = std::min(count, kMostEntriesAsked);
  for (std::int64_t i = 0; i < asked; ++i) Ask(zip.get(), i, count);
  for (std::int64_t i : {count - 1, std::int64_t{0}, count / 2, count / 2, std::int64_t{-1}, count - 2, count,
                         std::int64_t{-2}, std::int64_t{1}}) {
    Ask(zip.get(), i, count);
  }
  Require(CloseArchive(zip.release()) == ZRES_OK);
  return 0;
}
