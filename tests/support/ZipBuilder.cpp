/*
 * Builds a zip archive in memory as one byte string: local headers with their data, then the
 * central directory, then the end records. Build goes over the entries twice; the first pass keeps
 * each entry's CRC, sizes and offset in a Written, and the second reads them back by the same
 * index. The optional fields of an entry's local and central parts replace only the header field
 * being written, so the computed values stay intact for the other records. Offsets count from the
 * start of the archive proper, since the prefix is put in front only on return.
 */
#include "support/ZipBuilder.h"

#include <zlib.h>

namespace ziptest {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kNoValue32 = 0xFFFFFFFFu;

// Low byte first, as zip stores its numbers; bits above 16 are dropped. Through Put32, 0x04034b50
// comes out as 50 4B 03 04, the "PK" that opens a local header.
void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void Put64(std::string& out, std::uint64_t value) {
  Put32(out, static_cast<std::uint32_t>(value));
  Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// Tag 1, then a length of 16 for the two 8-byte sizes, uncompressed first: 20 bytes in all.
std::string Zip64Field(std::uint64_t uncompressed, std::uint64_t compressed) {
  std::string field;
  Put16(field, 0x0001);
  Put16(field, 16);
  Put64(field, uncompressed);
  Put64(field, compressed);
  return field;
}

// What the central directory needs to know about an entry after its local part is written. The
// sizes are the declared ones where an entry declares them.
struct Written {
  std::uint32_t crc;
  std::uint64_t compressed;
  std::uint64_t uncompressed;
  std::uint64_t offset;
};

}  // namespace

std::uint32_t Crc32(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string Deflate(const std::string& data) {
  z_stream stream{};
  // Negative window bits make zlib leave out its own header and checksum, which zip entries don't
  // carry.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case, so one deflate call with Z_FINISH can take all the input;
  // the string is cut to the real length afterwards.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The reference points into the entries vector, so finish changing the entry before the next Add,
// which may move it.
Entry& Archive::Add(std::string name, std::string data, std::uint16_t method) {
  Entry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  entry.method = method;
  entries.push_back(std::move(entry));
  return entries.back();
}

std::string Archive::Build() const {
  std::string zip;
  std::vector<Written> written;

  for (const Entry& e : entries) {
    const std::string stored = e.method == 8 ? Deflate(e.data) : e.data;
    // Declaring either size suppresses the data; a size left undeclared still comes from the real
    // content. A test can thus claim a 5 GB entry at the cost of its headers.
    const bool declared = e.declaredCompressed || e.declaredUncompressed;
    Written w;
    w.crc = Crc32(e.data);
    w.compressed = e.declaredCompressed.value_or(stored.size());
    w.uncompressed = e.declaredUncompressed.value_or(e.data.size());
    // Taken before anything of this entry is appended, so it points at the local header's
    // signature.
    w.offset = zip.size();
    written.push_back(w);

    const std::uint16_t flags = e.flags | (e.dataDescriptor ? 0x0008 : 0);
    const std::string extra = (e.zip64 ? Zip64Field(w.uncompressed, w.compressed) : std::string()) + e.localExtra;
    std::uint32_t crc = w.crc;
    std::uint32_t compressed = e.zip64 ? kNoValue32 : static_cast<std::uint32_t>(w.compressed);
    std::uint32_t uncompressed = e.zip64 ? kNoValue32 : static_cast<std::uint32_t>(w.uncompressed);
    // Comes after the zip64 choice and so overrides its 0xFFFFFFFF too. The real values remain in
    // w for the descriptor and the central directory, and the local overrides below still win.
    if (e.dataDescriptor) crc = compressed = uncompressed = 0;

    Put32(zip, e.local.signature.value_or(kLocalSignature));
    Put16(zip, e.zip64 ? 45 : 20);
    Put16(zip, flags);
    Put16(zip, e.local.method.value_or(e.method));
    Put32(zip, 0x5A210000);  // 2025-01-01 00:00
    Put32(zip, e.local.crc.value_or(crc));
    Put32(zip, e.local.compressedSize.value_or(compressed));
    Put32(zip, e.local.uncompressedSize.value_or(uncompressed));
    Put16(zip, e.local.nameLength.value_or(static_cast<std::uint16_t>(e.name.size())));
    Put16(zip, e.local.extraLength.value_or(static_cast<std::uint16_t>(extra.size())));
    zip += e.name;
    zip += extra;
    if (!declared) zip += stored;
    if (e.dataDescriptor) {
      Put32(zip, kDescriptorSignature);
      Put32(zip, w.crc);
      Put32(zip, static_cast<std::uint32_t>(w.compressed));
      Put32(zip, static_cast<std::uint32_t>(w.uncompressed));
    }
  }

  const std::uint64_t centralStart = zip.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Written& w = written[i];
    // Rebuilt rather than reused, because the local and central headers end in different
    // caller-supplied extra bytes.
    const std::string extra =
        (e.zip64 ? Zip64Field(w.uncompressed, w.compressed) : std::string()) + e.centralExtra;
    Put32(zip, e.central.signature.value_or(kCentralSignature));
    Put16(zip, 0x0314);  // made on Unix, 2.0
    Put16(zip, e.zip64 ? 45 : 20);
    Put16(zip, e.flags | (e.dataDescriptor ? 0x0008 : 0));
    Put16(zip, e.method);
    Put32(zip, 0x5A210000);
    Put32(zip, w.crc);
    Put32(zip, e.zip64 ? kNoValue32 : static_cast<std::uint32_t>(w.compressed));
    Put32(zip, e.zip64 ? kNoValue32 : static_cast<std::uint32_t>(w.uncompressed));
    Put16(zip, e.central.nameLength.value_or(static_cast<std::uint16_t>(e.name.size())));
    Put16(zip, static_cast<std::uint32_t>(extra.size()));
    Put16(zip, 0);           // comment
    Put16(zip, 0);           // disk
    Put16(zip, 0);           // internal attributes
    Put32(zip, 0x81A40000);  // -rw-r--r--
    Put32(zip, e.central.localOffset.value_or(static_cast<std::uint32_t>(w.offset)));
    zip += e.name;
    zip += extra;
  }
  // Measured before any end record is appended, so it covers the central headers alone.
  const std::uint64_t centralSize = zip.size() - centralStart;
  const std::uint64_t count = entries.size();

  if (zip64EndRecord) {
    const std::uint64_t recordStart = zip.size();
    Put32(zip, kZip64EndSignature);
    // Counts the bytes that follow this field: two versions (4), two disk numbers (8) and four
    // 64-bit values (32) make 44.
    Put64(zip, 44);
    Put16(zip, 45);
    Put16(zip, 45);
    Put32(zip, 0);
    Put32(zip, 0);
    Put64(zip, count);
    Put64(zip, count);
    Put64(zip, centralSize);
    Put64(zip, centralStart);
    Put32(zip, kZip64LocatorSignature);
    Put32(zip, 0);
    // With a 100-byte prefix and the record at 300, this writes 400, while centralStart above
    // stays without the prefix.
    Put64(zip, prefix.size() + recordStart);  // minizip takes this one as a position in the file
    Put32(zip, 1);
  }
  Put32(zip, kEndSignature);
  Put16(zip, 0);
  Put16(zip, 0);
  // Filled with ones, these fields send a reader to the zip64 record for the real values.
  // Otherwise the count must fit 16 bits: 65536 entries would be written as 0.
  Put16(zip, zip64EndRecord ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put16(zip, zip64EndRecord ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put32(zip, zip64EndRecord ? kNoValue32 : static_cast<std::uint32_t>(centralSize));
  Put32(zip, zip64EndRecord ? kNoValue32 : static_cast<std::uint32_t>(centralStart));
  Put16(zip, static_cast<std::uint32_t>(comment.size()));
  zip += comment;
  return prefix + zip;
}

}  // namespace ziptest
