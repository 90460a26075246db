#pragma once
// The fixed parts of the zip format that the reader checks its records by
// and plans its reads from.
#include <cstdint>

constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// The fixed parts of a central directory record and of a local header.
constexpr std::uint32_t kCentralRecordBytes = 46;
constexpr std::uint32_t kLocalHeaderBytes = 30;
// A 32-bit field whose value stands in the entry's zip64 extra field.
constexpr std::uint32_t kNoValue32 = 0xFFFFFFFF;

// Little-endian fields of a record.
inline std::uint16_t Get16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t Get32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
