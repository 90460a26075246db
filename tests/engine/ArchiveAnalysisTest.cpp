// The archive analysis: which entries of which archives reach the statistics,
// under which key; and a whole scan from the walk to the report's bytes.
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScanFixture.h"
#include "archive/EntryName.h"
#include "archive/LongNames.h"
#include "engine/FileExtension.h"
#include "platform/File.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::Utf16;

struct ExtensionCase {
  std::u16string name;
  std::u16string extension;
};

TEST(FindExtension, TakesTheLastDotThatNoBackslashOrSpaceFollows) {
  const ExtensionCase cases[] = {
      {u"docs/Readme.TXT", u".TXT"},
      {u"photo.final.JPG", u".JPG"},
      {u"backup.tar.gz", u".gz"},
      {u"Makefile", u""},
      {u".profile", u".profile"},
      {u"name.", u"."},
      {u"my file.txt", u".txt"},
      {u"notes.old copy", u""},
      {u"src.old/main", u".old/main"},
      {u"src.old\\main", u""},
      {u"", u""},
      {u"a\\b.c", u".c"},
  };
  for (const auto& c : cases) {
    const char16_t* found = FindExtension(c.name.c_str());
    EXPECT_EQ(std::u16string(found), c.extension) << platform::testing::Utf8(c.name);
  }
}

// The reader decodes only the end of a long name unless cleaning could reach
// its last dot: over names made of the pieces that matter (dots, both
// separators, colons, blanks, characters of two to four bytes, bytes that are
// no UTF-8, zero bytes), that end holds the extension of the whole cleaned name.
TEST(EntryNameEnd, HoldsTheExtensionOfTheWholeCleanedName) {
  const std::string pieces[] = {"a", "B", ".", ".", "..", "/", "\\", ":", " ", "\xC3\xA9", "\xED\x95\x9C",
                                "\xF0\x9F\x98\x80", "\x80", "\xE1\x80",
                                // Leads whose sequence the end of the name may cut off.
                                "\xE1", "\xF3", "\xFF", std::string("\0", 1), "/../", "\\..\\", "/..\\", "\\../"};
  std::mt19937 random(20261224);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> tail(0, 12);
  const auto whole = std::make_unique<char16_t[]>(kWholeNameUnits);
  const auto end = std::make_unique<char16_t[]>(kWholeNameUnits);
  for (int round = 0; round < 20000; ++round) {
    // Mostly filler, the pieces gathered near both ends where they decide.
    std::string name;
    for (std::size_t i = tail(random); i > 0; --i) name += pieces[piece(random)];
    name += std::string(250 + round % 300, 'f');
    for (std::size_t i = tail(random); i > 0; --i) name += pieces[piece(random)];
    MakeWholeEntryName(name.data(), name.size(), whole.get());
    MakeEntryNameEnd(name.data(), name.size(), end.get());
    ASSERT_EQ(std::u16string(FindExtension(end.get())), std::u16string(FindExtension(whole.get())))
        << "round " << round;
  }
}

class ArchiveAnalysisTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    OpenReportAsAScanDoes();
  }

  void PutArchive(const std::u16string& relative, const ziptest::Archive& archive) {
    drive.MakeFile(relative, archive.Build());
  }

  ExtensionStat Stat(const char16_t* key) {
    ExtensionStat stat{};
    EXPECT_TRUE(scan.m_stats.Lookup(key, stat)) << platform::testing::Utf8(key);
    return stat;
  }
};

TEST_F(ArchiveAnalysisTest, FilesEveryEntryWithBothSizesUnderItsLowerCasedExtension) {
  ziptest::Archive archive;
  archive.Add("A.ZIP", std::string(400, 'a'), 8);
  archive.Add("dir/b.Zip", "stored bytes", 0);
  archive.Add("c.zip", std::string(100, 'c'), 8);
  archive.Add("folder/");                       // a folder: both sizes 0
  archive.Add("empty.txt");                     // an empty file: uncompressed 0
  archive.Add("Bericht.\xC3\x84RGER", "x", 0);  // only ASCII capitals are lowered
  archive.Add("\xD0\x94\xD0\x9E\xD0\x9A.\xD0\xA2\xD0\xA5\xD0\xA2", "y", 0);
  archive.Add("Makefile", "all:", 0);
  PutArchive(u"one.zip", archive);

  scan.AnalyzeArchive(drive.path(u"one.zip").c_str());

  EXPECT_EQ(scan.m_stats.GetCount(), 4);
  EXPECT_EQ(Stat(u".zip").occurrences, 3u);
  EXPECT_EQ(Stat(u".zip").totalSize, 400u + 12u + 100u);
  EXPECT_EQ(Stat(u".\u00C4rger").occurrences, 1u);          // .ÄRGER became .Ärger
  EXPECT_EQ(Stat(u".\u0422\u0425\u0422").occurrences, 1u);  // Cyrillic capitals stay
  EXPECT_EQ(Stat(u"").averageRatio, 1.0f);                  // stored: compressed equals uncompressed
  ExtensionStat none{};
  EXPECT_FALSE(scan.m_stats.Lookup(u".txt", none));
}

// However long the stored name, the key is its whole name's extension: the
// record's cut would leave most of these under "" or ".".
TEST_F(ArchiveAnalysisTest, FilesAnEntryUnderTheExtensionOfItsWholeName) {
  ziptest::Archive archive;
  std::map<std::u16string, std::uint64_t> expected{{u".txt", 1}};
  archive.Add("short.txt", "1234", 0);
  for (const auto& c : longnames::LongNameCases()) {
    archive.Add(c.stored, "1234", 0);
    ++expected[Utf16(c.key)];
  }
  PutArchive(u"long.zip", archive);

  scan.AnalyzeArchive(drive.path(u"long.zip").c_str());

  EXPECT_EQ(scan.m_stats.GetCount(), static_cast<int>(expected.size()));
  for (const auto& [key, count] : expected) {
    SCOPED_TRACE(platform::testing::Utf8(key.substr(0, 40)));
    EXPECT_EQ(Stat(key.c_str()).occurrences, count);
    EXPECT_EQ(Stat(key.c_str()).totalSize, 4 * count);
  }
}

// The walk hands each archive the path it holds, at the root ("D:" and the
// name) as below it.
TEST_F(ArchiveAnalysisTest, ArchivesAreOpenedByThePathTheWalkHolds) {
  ziptest::Archive archive;
  archive.Add("x.bin", "12345", 0);
  PutArchive(u"a.zip", archive);
  PutArchive(u"dir\\a.zip", archive);
  PutArchive(u"dir\\deeper\\b.zip", archive);

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_zipCount, 3);
  EXPECT_EQ(Stat(u".bin").occurrences, 3u);
}

TEST_F(ArchiveAnalysisTest, NothingIsReadWithoutAnOpenReportOrWithoutAPathOrAnArchive) {
  ziptest::Archive archive;
  archive.Add("x.bin", "12345", 0);
  PutArchive(u"a.zip", archive);
  drive.MakeFile(u"text.zip", "plain text, not an archive");
  ziptest::Archive empty;
  PutArchive(u"empty.zip", empty);

  scan.AnalyzeArchive(nullptr);
  scan.AnalyzeArchive(drive.path(u"text.zip").c_str());
  scan.AnalyzeArchive(drive.path(u"empty.zip").c_str());
  scan.AnalyzeArchive(drive.path(u"missing.zip").c_str());
  scan.m_reportFile.reset();
  scan.AnalyzeArchive(drive.path(u"a.zip").c_str());

  EXPECT_EQ(scan.m_stats.GetCount(), 0);
}

TEST_F(ArchiveAnalysisTest, AnEntryThatCannotBeReadDoesNotStopTheOnesAfterIt) {
  ziptest::Archive archive;
  archive.Add("first.dat", "1111", 0);
  archive.Add("broken.dat", "2222", 0).local.method = 12;  // the local header disagrees
  archive.Add("third.dat", "333", 0);
  archive.Add("third.dat", "333", 0);  // the same name twice counts twice
  PutArchive(u"a.zip", archive);

  scan.AnalyzeArchive(drive.path(u"a.zip").c_str());

  EXPECT_EQ(Stat(u".dat").occurrences, 3u);
  EXPECT_EQ(Stat(u".dat").totalSize, 4u + 3u + 3u);
}

// OK or the close box inside one archive of many entries ends its analysis
// at once: what was read before the stop is kept, nothing after it.
TEST_F(ScanTest, AStopInsideAnArchiveEndsItAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> message;
  };
  const Case cases[] = {{"OK", Ok()}, {"the close box", Close()}};
  constexpr int kEntries = 100;
  ziptest::Archive archive;
  for (int i = 0; i < kEntries; ++i) archive.Add("e" + std::to_string(i) + ".txt", "x", 0);
  drive.MakeFile(u"many.zip", archive.Build());
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scan.m_stop = 0;
    LookAtEveryEntry();
    // Posted at the third reading of the clock inside the archive, and taken
    // in the look of that same reading.
    int readingsInArchive = 0;
    int statsAtStop = -1;
    step = [&] {
      ExtensionStat stat{};
      statsAtStop = scan.m_stats.Lookup(u".txt", stat) ? static_cast<int>(stat.occurrences) : 0;
    };
    clock.OnEachReading([&] {
      if (scan.m_zipCount == 0 || ++readingsInArchive != 3) return;
      Post(Step());
      Post(c.message);
    });

    Start();
    clock.OnEachReading(nullptr);
    step = nullptr;

    EXPECT_GT(statsAtStop, 0) << "entries read when the window was looked at";
    EXPECT_LT(statsAtStop, kEntries / 2) << "entries read when the window was looked at";
    ExtensionStat stat{};
    ASSERT_TRUE(scan.m_stats.Lookup(u".txt", stat));
    EXPECT_EQ(stat.occurrences, static_cast<std::uint64_t>(statsAtStop)) << "entries read after the stop";
    EXPECT_EQ(scan.m_stop, 1);
  }
}

// While the analysis waits for a local header still being read, it looks at
// the window by the walk's clock: OK is answered with the read in flight.
TEST_F(ScanTest, OkIsAnsweredWhileAHeaderIsStillBeingRead) {
  ziptest::Archive archive;
  // No two local headers, nor the first and the directory, share a window.
  for (int i = 0; i < 8; ++i) archive.Add("photo" + std::to_string(i) + ".jpg", std::string(70 * 1024, 'p'), 0);
  const std::string bytes = archive.Build();
  drive.MakeFile(u"photos.zip", bytes);
  SelectDrive(drive.letter());
  // A drive slow enough for the headers to be read ahead.
  const platform::testing::ReadsDelayed slow(2);
  platform::testing::ReadsHeld held(bytes.size() - 64 * 1024);
  LookAtEveryEntry();
  bool posted = false;
  std::uint64_t waitingAtLook = 0;
  step = [&] {
    waitingAtLook = held.waiting();
    held.Release();
  };
  clock.OnEachReading([&] {
    if (posted || held.waiting() == 0) return;
    posted = true;
    Post(Step());
    Post(Ok());
  });

  Start();
  clock.OnEachReading(nullptr);
  step = nullptr;

  EXPECT_GT(waitingAtLook, 0u) << "reads held when the window was looked at";
  EXPECT_EQ(held.overheld(), 0u) << "a read waited a minute for a look at the window";
  EXPECT_EQ(scan.m_stop, 1);
  ExtensionStat stat{};
  EXPECT_FALSE(scan.m_stats.Lookup(u".jpg", stat)) << stat.occurrences << " entries read";
}

TEST_F(ArchiveAnalysisTest, SizesOfFourGibibytesAndMoreEnterWithTheirTrueValue) {
  ziptest::Archive archive;
  auto& big = archive.Add("huge.iso");
  big.zip64 = true;
  big.declaredCompressed = 3ull << 30;
  big.declaredUncompressed = 6ull << 30;
  PutArchive(u"big.zip", archive);

  scan.AnalyzeArchive(drive.path(u"big.zip").c_str());

  EXPECT_EQ(Stat(u".iso").totalSize, 6ull << 30);
  EXPECT_FLOAT_EQ(Stat(u".iso").averageRatio, 0.5f);
}

// A scan of a drive holding stored archives from Info-ZIP, 7-Zip and Python's
// zipfile, from Start to the report's bytes.
class ToolArchiveScanTest : public ScanTest {
 protected:
  static std::string Fixture(const std::string& file) {
    std::string path = std::string(QUORBEL_TOOL_FIXTURES) + "/" + file;
#ifdef _WIN32
    for (char& c : path)
      if (c == '/') c = '\\';
    path = "Z:" + path;  // Wine's view of the build machine's file system
#endif
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(ToolArchiveScanTest, WritesOneRowPerExtensionInTheTablesOrder) {
  if (!platform::testing::UseUiLanguage(0x809) || !platform::testing::UseSystemCodePage(1252))
    GTEST_SKIP() << "needs the English texts and code page 1252 (the en_GB run)";
  for (const char* name : {"infozip-stored.zip", "7zip-stored.zip", "python-stored.zip"}) {
    const std::string bytes = Fixture(name);
    ASSERT_FALSE(bytes.empty()) << name;
    drive.MakeFile(u"archives\\" + Utf16(name), bytes);
  }
  drive.MakeFile(u"unrelated.txt", "not in any archive");
  SelectDrive(drive.letter());

  Start();

  // Each tree holds readme.txt (12400), a.b.c.tar.gz (4002), docs/noise.bin
  // (70000), docs/보고서.html (850), an empty file and two folders. .bin and
  // .html share a bucket, .html inserted last; .gz precedes .txt.
  const std::string expected =
      "<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td>"
      "<td>Total Real File Size</td></tr>"
      "<tr><td>.html</td><td>100.000000%</td><td>3</td><td>2550</td></tr>\r\n"
      "<tr><td>.bin</td><td>100.000000%</td><td>3</td><td>210000</td></tr>\r\n"
      "<tr><td>.gz</td><td>100.000000%</td><td>3</td><td>12006</td></tr>\r\n"
      "<tr><td>.txt</td><td>100.000000%</td><td>3</td><td>37200</td></tr>\r\n"
      "</table>";
  std::string report;
  ASSERT_TRUE(platform::testing::ReadWholeFile(scan.m_reportPath.str(), &report));
  EXPECT_EQ(report, expected);
  EXPECT_EQ(scan.m_zipCount, 3);
  EXPECT_EQ(scan.m_fileCount, 4);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
}

TEST_F(ToolArchiveScanTest, OkDuringTheWalkReportsWhatWasGatheredSoFar) {
  if (!platform::testing::UseUiLanguage(0x809) || !platform::testing::UseSystemCodePage(1252))
    GTEST_SKIP() << "needs the English texts and code page 1252 (the en_GB run)";
  // A root of three archives with the same sizes inside: OK taken as the
  // third is met, before its first entry, leaves two analysed, whichever the
  // listing gives first.
  drive.MakeFile(u"a.zip", Fixture("infozip-stored.zip"));
  drive.MakeFile(u"b.zip", Fixture("7zip-stored.zip"));
  drive.MakeFile(u"c.zip", Fixture("python-stored.zip"));
  SelectDrive(drive.letter());
  LookAtEveryEntry();
  bool posted = false;
  clock.OnEachReading([&] {
    if (posted || scan.m_zipCount < 3) return;
    posted = true;
    Post(Ok());
  });

  Start();
  clock.OnEachReading(nullptr);

  EXPECT_EQ(scan.m_zipCount, 3);
  const std::string expected =
      "<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td>"
      "<td>Total Real File Size</td></tr>"
      "<tr><td>.html</td><td>100.000000%</td><td>2</td><td>1700</td></tr>\r\n"
      "<tr><td>.bin</td><td>100.000000%</td><td>2</td><td>140000</td></tr>\r\n"
      "<tr><td>.gz</td><td>100.000000%</td><td>2</td><td>8004</td></tr>\r\n"
      "<tr><td>.txt</td><td>100.000000%</td><td>2</td><td>24800</td></tr>\r\n"
      "</table>";
  std::string report;
  ASSERT_TRUE(platform::testing::ReadWholeFile(scan.m_reportPath.str(), &report));
  EXPECT_EQ(report, expected);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
