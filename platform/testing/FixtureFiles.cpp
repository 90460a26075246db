// The target-neutral half of the test support: whole-file helpers over the
// platform's own file operations, and UTF-8 for readable test text.
#include <chrono>
#include <cstdint>

#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"

namespace platform::testing {

std::u16string FixtureDrive::root() const { return std::u16string{letter_, u':'}; }

std::u16string FixtureDrive::path(const std::u16string& relative) const { return root() + u"\\" + relative; }

// A file of that name does not count, and a failure to read the attributes also answers no.
bool SystemHasWow64() {
  const std::uint32_t attributes = GetFileAttributesW(u"C:\\windows\\syswow64");
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadWholeFile(const std::u16string& path, std::string* bytes) {
  // Shares everything, so that a file the code under test holds open can be read.
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL));
  if (!file) return false;
  // Cleared only once the file is open: a failed open leaves the caller's string as it was, while
  // a read that fails later leaves the bytes gathered so far.
  bytes->clear();
  char chunk[65536];
  for (;;) {
    std::uint32_t read = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &read)) return false;
    // A successful read of no bytes is the end of the file; a short read just leads to another
    // round.
    if (read == 0) return true;
    bytes->append(chunk, read);
  }
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  unique_hfile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
  if (!file) return false;
  std::uint32_t written = 0;
  // The size is passed as 32 bits but compared in full, so a string of 4 GiB or more gives false
  // even if the call itself succeeds.
  return WriteFile(file.get(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) &&
         written == bytes.size();
}

bool FileExists(const std::u16string& path) {
  const std::uint32_t attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string MakeScratchFolder() {
  char16_t temp[MAX_PATH + 1];
  const std::uint32_t length = GetTempPathW(MAX_PATH + 1, temp);
  // A length above MAX_PATH is the size the path would need, and temp then holds no usable text.
  if (length == 0 || length > MAX_PATH) return std::u16string();
  // Test programs may run side by side in one temporary folder: a name taken
  // by another is passed over.
  static std::uint64_t next =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007u;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::u16string folder(temp, length);
    folder += u"quorbel-";
    // Writes the number's digits lowest first (120 gives "021"), which keeps different numbers
    // different. The counter moves on with each attempt, also across calls, so no name is tried
    // twice in a row.
    for (std::uint64_t n = next++;; n /= 10) {
      folder += static_cast<char16_t>(u'0' + n % 10);
      if (n < 10) break;
    }
    if (CreateDirectoryW(folder.c_str())) return folder;
    // Only a taken name is worth another number; any other error would meet the next one too.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::u16string();
  }
  return std::u16string();
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the mask below keeps its payload bits. For C3
    // A9, more is 1, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9. The bytes are not
    // validated, so the input must be well-formed UTF-8.
    const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 1; k <= more && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(more) + 1;
    // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which splits into
    // D83D and DE00.
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
  }
  return text;
}

std::string Utf8(const std::u16string& utf16) {
  std::string text;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // Joins a pair and steps over its second half: D83D DE00 becomes U+1F600. A surrogate without
    // its partner stays as it is and takes the three-byte branch below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For example, U+20AC becomes E2 82 AC.
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace platform::testing
