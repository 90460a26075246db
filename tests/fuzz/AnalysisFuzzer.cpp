// libFuzzer target: an input as a .zip file on a fixture drive, filed into a
// fresh statistics table by the archive analysis, and the table written as
// the report into a memory file. The first byte picks how the rest is read:
// even, it is the archive's bytes; odd, it describes an archive (see
// Describe), so that a short input can fill the table with many keys and the
// report with many rows. Crashes, leaks, hangs, and a table or report that
// disagrees with the archive's entries end the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/EntryName.h"
#include "archive/ZipArchive.h"
#include "engine/FileExtension.h"
#include "engine/Scan.h"
#include "platform/File.h"
#include "platform/host/testing/MemoryFile.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

namespace {

constexpr std::size_t kMostNameBytes = 120;

void Require(bool promise) {
  if (!promise) std::abort();
}

std::uint32_t Read32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Expected {
  std::uint64_t occurrences = 0;
  std::uint64_t totalSize = 0;
};
using ExpectedTable = std::unordered_map<std::u16string, Expected>;

std::uint64_t AddWithoutWrap(std::uint64_t a, std::uint64_t b) { return b > ~a ? ~std::uint64_t{0} : a + b; }

// A qualifying entry counted under its lower-cased extension.
void Count(ExpectedTable& table, const char16_t* name, std::uint64_t compressed, std::uint64_t uncompressed) {
  if (compressed == 0 || uncompressed == 0) return;
  CString key(FindExtension(name));
  key.MakeLower();
  Expected& expected = table[key.str()];
  expected.occurrences += 1;
  expected.totalSize = AddWithoutWrap(expected.totalSize, uncompressed);
}

// The number of entries a description asks for. Most inputs describe a few
// entries, so that the fuzzer tries many of them a second; two scales of
// the flag byte's top three bits reach the report's many pieces and the
// index's many growths, and one count of the larger scale the most entries
// the classic end record can count. Neither scale is a pattern the fuzzer
// favours when it changes a byte (0x00, 0x7F, 0x80, 0xFF and the like), nor
// is that count. The larger an input, the rarer it must be: one of 65,535
// entries takes as long as a thousand of the usual ones.
unsigned EntryCount(std::uint8_t flags, std::uint8_t count) {
  switch (flags >> 5) {
    case 5:
      return count == 0xFE ? 0xFFFF : count * 16u;  // up to 4,080, or 65,535
    case 6:
      return count * 2u;  // up to 510
    default:
      return count >> 4;  // up to 15
  }
}

// After the first byte: a flag byte, whose bit 0 asks for a zip64 end record
// and whose top three bits scale the count (see EntryCount), a count byte,
// then templates until the input ends, each the compressed and the
// uncompressed size (32 bits each) and a name up to a zero byte. Entry i
// takes template i modulo their number, with every '#' in the name replaced
// by i in decimal. What the table must then hold is worked out from the
// names and sizes as they were written.
bool Describe(const std::uint8_t* data, std::size_t size, std::string* bytes, ExpectedTable* expected) {
  if (size < 2) return false;
  const unsigned count = EntryCount(data[0], data[1]);
  ziptest::Archive archive;
  archive.zip64EndRecord = data[0] & 1;
  struct Template {
    std::uint32_t compressed;
    std::uint32_t uncompressed;
    std::string name;
    bool numbered;          // whether the name holds a '#'
    std::u16string ending;  // where the name's extension lies, as the reader finds it, when not numbered
  };
  // Where the reader finds a stored name's extension: in the record's name
  // when the whole name fits it, else in the decoded end of the whole name.
  static std::vector<char16_t> piece(kWholeNameUnits);
  auto ending = [](const std::string& name) {
    if (name.size() < kEntryNameUnits) {
      char16_t record[kEntryNameUnits];
      MakeEntryName(name.data(), name.size(), record);
      return std::u16string(record);
    }
    return std::u16string(piece.data(), MakeEntryNameEnd(name.data(), name.size(), piece.data()));
  };
  std::vector<Template> templates;
  for (std::size_t at = 2; at + 8 <= size;) {
    Template& t = templates.emplace_back();
    t.compressed = Read32(data + at);
    t.uncompressed = Read32(data + at + 4);
    at += 8;
    for (; at < size && data[at] != 0; ++at)
      if (t.name.size() < kMostNameBytes) t.name += static_cast<char>(data[at]);
    ++at;
    t.numbered = t.name.find('#') != std::string::npos;
    if (!t.numbered) t.ending = ending(t.name);
  }
  if (templates.empty()) return false;
  archive.entries.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    const Template& t = templates[i % templates.size()];
    std::string name;
    if (t.numbered) {
      for (char c : t.name) name += c == '#' ? std::to_string(i) : std::string(1, c);
      Count(*expected, ending(name).c_str(), t.compressed, t.uncompressed);
    } else {
      name = t.name;
      Count(*expected, t.ending.c_str(), t.compressed, t.uncompressed);
    }
    ziptest::Entry& entry = archive.Add(std::move(name));
    entry.declaredCompressed = t.compressed;
    entry.declaredUncompressed = t.uncompressed;
  }
  *bytes = archive.Build();
  return true;
}

// What the table must hold, from a second reading of the archive.
ExpectedTable ReadExpectedTable(const std::u16string& path) {
  ExpectedTable table;
  unique_zip zip(OpenArchive(path.c_str()));
  if (!zip) return table;
  ZipEntry entry{};
  GetArchiveEntry(zip.get(), -1, &entry);
  const std::int64_t count = entry.index;
  for (std::int64_t i = 0; i < count; ++i) {
    if (GetArchiveEntry(zip.get(), i, &entry) != ZRES_OK) continue;
    // From the whole name, as the analysis takes it.
    Count(table, GetArchiveEntryNameEnd(zip.get()), entry.compressedSize, entry.uncompressedSize);
  }
  return table;
}

void CheckTable(const ExtensionStatMap& stats, const ExpectedTable& expected) {
  Require(static_cast<std::size_t>(stats.GetCount()) == expected.size());
  std::unordered_set<std::u16string> seen;
  std::uint32_t bucket = 0;
  CString key;
  ExtensionStat stat{};
  for (ExtensionStatMap::Position position = stats.GetStartPosition(); position;) {
    stats.GetNextAssoc(position, key, stat);
    const std::uint32_t here = ExtensionStatMap::HashKey(key) % ExtensionStatMap::kBucketCount;
    Require(here >= bucket);
    bucket = here;
    Require(seen.insert(key.str()).second);
    const auto it = expected.find(key.str());
    Require(it != expected.end());
    Require(stat.occurrences == it->second.occurrences && stat.totalSize == it->second.totalSize);
    ExtensionStat looked{};
    Require(stats.Lookup(key, looked) && looked.occurrences == stat.occurrences);
  }
  Require(seen.size() == expected.size());
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void CheckReport(const std::string& report, int rows) {
  Require(!report.empty());
  if (rows == 0) {
    Require(report.find("<table") == std::string::npos);
    return;
  }
  Require(report.compare(0, 6, "<table") == 0 && EndsWith(report, "\r\n</table>"));
  std::size_t lines = 0;
  for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2)) ++lines;
  Require(lines >= static_cast<std::size_t>(rows));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::testing::FixtureDrive drive;
  static const std::u16string path = drive.path(u"input.zip");
  if (size == 0) return 0;
  std::string archive;
  ExpectedTable expected;
  const bool described = data[0] & 1;
  if (described) {
    if (!Describe(data + 1, size - 1, &archive, &expected)) return 0;
  } else {
    archive.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  // A new file each time: one truncated and rewritten makes the file system
  // write it out on close.
  platform::DeleteFileW(path.c_str());
  drive.MakeFile(u"input.zip", archive);

  // Outside a walk the analysis neither shows nor looks at anything.
  struct : ScanView {
    void ShowProgress(ProgressText, const char16_t*) override {}
    bool TakeWaitingMessage() override { return false; }
  } view;
  Scan scan(view);
  scan.m_reportFile.reset(platform::host::CreateMemoryFile());
  Require(static_cast<bool>(scan.m_reportFile));
  scan.AnalyzeArchive(drive.path(u"input.zip").c_str());
  // Nothing found no room: the table holds every key.
  Require(!scan.m_outOfMemory);
  CheckTable(scan.m_stats, described ? expected : ReadExpectedTable(path));

  Require(scan.WriteReport() == ScanEnd::kFinished);
  platform::host::MemoryFileState state{};
  Require(platform::host::GetMemoryFileState(scan.m_reportFile.get(), &state));
  CheckReport(*state.bytes, scan.m_stats.GetCount());
  return 0;
}
