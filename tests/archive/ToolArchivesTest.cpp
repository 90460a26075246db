// Archives made by Info-ZIP's zip, 7-Zip and Python's zipfile at build time
// (make_tool_fixtures.py): every entry as Python's zipfile reads it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveTesting.h"
#include "platform/testing/SystemCounters.h"

namespace {

// One manifest line without its first field: that field names the archive and becomes the key of
// the map these are grouped under.
struct ManifestEntry {
  std::int64_t index;
  std::string name;
  std::uint64_t compressed;
  std::uint64_t uncompressed;
};

// The build's fixture folder, as this target's C++ library opens files:
// under Wine the machine's own file system is drive Z:.
std::string FixturePath(const std::string& file) {
  std::string path = std::string(QUORBEL_TOOL_FIXTURES) + "/" + file;
#ifdef _WIN32
  // The slashes are turned before the drive goes in front, so "/out/7zip.zip" becomes
  // "Z:\out\7zip.zip". The folder has to be an absolute path: behind "Z:" a relative one would be
  // taken from that drive's current folder.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  path = "Z:" + path;
#endif
  return path;
}

// False means the file could not be opened, and *bytes is then left as it was; an empty file gives
// true and no bytes. Binary mode matters on Windows, where text mode would change line ends inside
// an archive.
bool ReadFixture(const std::string& file, std::string* bytes) {
  std::ifstream in(FixturePath(file), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A manifest that cannot be opened gives an empty map, which the test's first assertion turns into
// a failure.
std::map<std::string, std::vector<ManifestEntry>> ReadManifest() {
  std::map<std::string, std::vector<ManifestEntry>> archives;
  std::string text;
  if (!ReadFixture("manifest.tsv", &text)) return archives;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The loop pushes a field for each tab it finds, and the text behind the last tab is pushed
    // after it: four tabs make five fields. Two tabs in a row give an empty field, so an entry
    // with an empty name still counts five.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    // A blank line gives one empty field and is passed over here. In a line of five fields the
    // index and sizes must be numbers, or stoll and stoull throw.
    if (fields.size() != 5) continue;
    archives[fields[0]].push_back(
        {std::stoll(fields[1]), fields[2], std::stoull(fields[3]), std::stoull(fields[4])});
  }
  return archives;
}

}  // namespace

TEST_F(ArchiveTest, ArchivesOfRealToolsReadAsPythonReadsThem) {
  const auto archives = ReadManifest();
  ASSERT_FALSE(archives.empty()) << "no manifest in " << FixturePath("");
  // The loop further down goes by what the manifest lists, so an archive missing from it would go
  // unnoticed without this check.
  for (const char* expected : {"infozip.zip", "infozip-stored.zip", "infozip-zip64.zip", "7zip.zip",
                               "7zip-stored.zip", "python.zip", "python-zip64.zip", "python-many.zip"}) {
    EXPECT_EQ(archives.count(expected), 1u) << expected;
  }

  for (const auto& [file, entries] : archives) {
    SCOPED_TRACE(file);
    std::string bytes;
    ASSERT_TRUE(ReadFixture(file, &bytes));
    const std::u16string path = Write(bytes, platform::testing::Utf16(file));

    // Taken after the copy is written and before the open, so the figure printed at the end covers
    // opening, listing and closing.
    const std::uint64_t reads = platform::testing::FileReadCount();
    unique_zip zip(OpenArchive(path.c_str()));
    ASSERT_TRUE(zip);
    ZipEntry entry;
    // Index -1 asks for the number of entries, which comes back in entry.index. Comparing it with
    // the manifest catches entries that the manifest does not have.
    ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
    ASSERT_EQ(entry.index, static_cast<std::int64_t>(entries.size()));
    int mismatches = 0;
    for (const ManifestEntry& expected : entries) {
      ASSERT_EQ(GetArchiveEntry(zip.get(), expected.index, &entry), ZRES_OK) << expected.index;
      const bool same = entry.index == expected.index && NameOf(entry) == expected.name &&
                        entry.compressedSize == expected.compressed &&
                        entry.uncompressedSize == expected.uncompressed;
      // The count goes up for a mismatch alone, as && stops at a matching entry. Five are printed
      // in full, so that a large archive cannot flood the log; the total is checked after the
      // loop.
      if (!same && ++mismatches <= 5) {
        ADD_FAILURE() << "entry " << expected.index << ": " << NameOf(entry) << " " << entry.compressedSize << "/"
                      << entry.uncompressedSize << ", expected " << expected.name << " " << expected.compressed
                      << "/" << expected.uncompressed;
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toFirst, 0u);
    // The cursor starts on entry 0, so n entries in order take n - 1 steps. The subtraction cannot
    // wrap: an archive gets into the map together with its first entry.
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, entries.size() - 1);
    zip.reset();
    std::printf("[ budget ] %s: %zu entries, %zu bytes, %llu reads\n", file.c_str(), entries.size(), bytes.size(),
                static_cast<unsigned long long>(platform::testing::FileReadCount() - reads));
  }
}
