#pragma once
// A small zip writer for the reader's tests: raw bytes, stored or deflated
// data, zip64 fields, and knobs that damage single fields of the headers.
// minizip's own writer is not part of the Windows build.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

struct LocalDamage {
  std::optional<std::uint32_t> signature;
  std::optional<std::uint16_t> method;
  std::optional<std::uint32_t> crc;
  std::optional<std::uint32_t> compressedSize;
  std::optional<std::uint32_t> uncompressedSize;
  // The length field only; the stored name's bytes are written as they are.
  std::optional<std::uint16_t> nameLength;
  std::optional<std::uint16_t> extraLength;
};

struct CentralDamage {
  std::optional<std::uint32_t> signature;
  // The length field only, as above.
  std::optional<std::uint16_t> nameLength;
  std::optional<std::uint32_t> localOffset;
};

struct Entry {
  std::string name;  // the stored bytes
  std::string data;  // uncompressed content
  // 0 stored, 8 deflated by zlib; any other method stores data as it is.
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  // Sizes written in the headers in place of the real ones; no data is
  // written then, as the reader never looks at it.
  std::optional<std::uint64_t> declaredCompressed;
  std::optional<std::uint64_t> declaredUncompressed;
  // Both sizes in zip64 extra fields of both headers (0xFFFFFFFF in the fixed fields).
  bool zip64 = false;
  // Bit 3: zero CRC and sizes in the local header, a data descriptor after the data.
  bool dataDescriptor = false;
  std::string localExtra;
  std::string centralExtra;
  LocalDamage local;
  CentralDamage central;
};

struct Archive {
  // Bytes before the archive, as a self-extracting program has them; the
  // archive's offsets are not adjusted for them.
  std::string prefix;
  std::vector<Entry> entries;
  // A zip64 end record and its locator, with 0xFFFF counts in the classic one.
  bool zip64EndRecord = false;
  std::string comment;

  Entry& Add(std::string name, std::string data = std::string(), std::uint16_t method = 0);
  std::string Build() const;
};

std::uint32_t Crc32(const std::string& data);
// Raw deflate, as zip entries hold it.
std::string Deflate(const std::string& data);

}  // namespace ziptest
