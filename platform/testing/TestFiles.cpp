// Whole-file helpers and text conversions for tests, over the platform layer.
#include <cstdint>
#include <string>

#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"

namespace platform::testing {

// Reads and writes whole files, tests for a path, makes numbered scratch folders and converts text
// between UTF-8 and UTF-16. ReadWholeFile appends chunks until a read returns nothing; if one
// fails, it returns false and the string keeps what came before. MakeScratchFolder builds its
// names through Utf16 and keeps the only state that outlasts a call, its counter.
bool ReadWholeFile(const std::u16string& path, std::string* bytes) {
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file) return false;
  bytes->clear();
  char chunk[64 * 1024];
  for (;;) {
    std::uint32_t got = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &got)) return false;
    if (got == 0) return true;
    bytes->append(chunk, got);
  }
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  // Share mode 0 keeps others from opening the file while it is written.
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
  if (!file) return false;
  std::uint32_t written = 0;
  // CREATE_ALWAYS has already left an empty file, so there is nothing to write.
  if (bytes.empty()) return true;
  return WriteFile(file.get(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) &&
         written == bytes.size();
}

// True for a folder as well as for a file.
bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::u16string MakeScratchFolder() {
  char16_t temp[MAX_PATH + 1] = {};
  const std::uint32_t length = GetTempPathW(MAX_PATH + 1, temp);
  std::u16string base(temp, length > 0 && length <= MAX_PATH ? length : 0);
  // The separator is added only when missing, and not to an empty base, where it would turn the
  // name into one at the drive's root.
  if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base += u'\\';
  // Unique within the run and across earlier runs that left theirs behind.
  static unsigned next = 0;
  // Only a name already taken moves on to the next number; any other error ends the loop, as a new
  // number would not cure it.
  for (;;) {
    std::u16string folder = base + Utf16("quorbel-scratch-" + std::to_string(next++));
    if (CreateDirectoryW(folder.c_str())) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::u16string();
  }
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // -1 marks a continuation byte (0x80 to 0xBF) where a lead byte should stand.
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The length test comes first, so that the loop below never reads past the end of a sequence
    // cut short.
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += u'\uFFFD';
      // Skips one byte only, so decoding resumes at the very next one: C3 41 gives U+FFFD and then
      // "A".
      ++i;
      continue;
    }
    char32_t code = extra == 0 ? lead : (lead & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    if (code >= 0x10000) {
      // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, giving D83D and DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    // A surrogate without its partner is not joined and takes the three-byte branch below.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      // Six low bits go into the second byte and the rest into the first: U+00E9 gives C3 A9.
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace platform::testing
