// How often a scan shows its progress and looks at the window: by the clock,
// which these tests hold, and always the final figures when the walk ends.
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "NativePath.h"
#include "ScanFixture.h"
#include "platform/testing/FixtureDrive.h"

namespace {

using platform::testing::Utf16;

// The four texts, and the counters they stand for, at one moment.
struct Shown {
  std::u16string files, zips, scanned, folder;
  int fileCount, zipCount;
};

class ProgressPacingTest : public ScanTest {
 protected:
  // Five folders under the root, each with three text files and "k.zip":
  // whatever the listing's order, the last folder shown is the root and the
  // last archive's name is "k.zip".
  void MakeFolders() {
    for (int folder = 0; folder < 5; ++folder) {
      const std::string name = "d" + std::to_string(folder);
      for (int file = 0; file < 3; ++file) drive.MakeFile(Utf16(name + "\\f" + std::to_string(file) + ".txt"));
      drive.MakeFile(Utf16(name + "\\k.zip"), "not really an archive");
    }
  }

  Shown Now() const {
    return {Text(ProgressText::kTotalFiles),
            Text(ProgressText::kZipCount),
            Text(ProgressText::kScannedFile),
            Text(ProgressText::kFolder),
            scan.m_fileCount,
            scan.m_zipCount};
  }

  // What the texts must show once the counters stand where they do.
  Shown Final() const {
    return {Utf16(std::to_string(scan.m_fileCount)),
            Utf16(std::to_string(scan.m_zipCount)),
            scan.m_zipCount > 0 ? u"k.zip" : u"",
            scan.m_fileCount > 0 ? drive.root() : u"",
            scan.m_fileCount,
            scan.m_zipCount};
  }

  // An earlier scan's figures, which Start must not leave on show.
  void ShowStaleTexts() {
    view.ShowProgress(ProgressText::kTotalFiles, u"77");
    view.ShowProgress(ProgressText::kZipCount, u"4");
    view.ShowProgress(ProgressText::kScannedFile, u"earlier.zip");
    view.ShowProgress(ProgressText::kFolder, u"Q:\\earlier");
  }
};

void ExpectShows(const Shown& seen, const Shown& expected) {
  EXPECT_EQ(seen.files, expected.files);
  EXPECT_EQ(seen.zips, expected.zips);
  EXPECT_EQ(seen.scanned, expected.scanned);
  EXPECT_EQ(seen.folder, expected.folder);
}

TEST_F(ProgressPacingTest, AClockThatNeverMovesShowsTheTextsAtStartAndWhenTheWalkEndsOnly) {
  MakeFolders();
  SelectDrive(drive.letter());
  ShowStaleTexts();
  // Nor is the window looked at.
  Post(Probe());
  std::vector<Shown> during;
  clock.OnEachReading([&] { during.push_back(Now()); });
  Shown atBox{};
  bool probedAtBox = true;
  boxes.WhenShown([&] {
    atBox = Now();
    probedAtBox = seen.probed;
  });

  Start();
  boxes.WhenShown(nullptr);

  ASSERT_EQ(scan.m_fileCount, 20);
  ASSERT_GE(during.size(), 20u) << "the walk reads the clock at every entry";
  for (std::size_t i = 0; i < during.size(); ++i) {
    SCOPED_TRACE("reading " + std::to_string(i));
    ExpectShows(during[i], Shown{u"0", u"0", u"", u"", 0, 0});
  }
  ExpectShows(atBox, Shown{u"20", u"5", u"k.zip", drive.root(), 20, 5});
  EXPECT_FALSE(probedAtBox);
}

// The clock moves by `step` at each reading, so the texts are due at every
// entry, at every other one, or never.
TEST_F(ProgressPacingTest, TheTextsAreShownOnceTheIntervalHasPassed) {
  struct Case {
    const char* name;
    std::uint64_t step;
    int mostFilesUnshown;  // counted but not yet shown at any reading
    bool someUnshown;      // at some reading
  };
  const std::uint64_t interval = Scan::kProgressInterval;
  const Case cases[] = {
      {"past the interval at every entry", interval, 0, false},
      {"just short of it", interval - 1, 1, true},
  };
  MakeFolders();
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.MoveEachReading(c.step);
    std::vector<Shown> during;
    clock.OnEachReading([&] { during.push_back(Now()); });

    Start();
    clock.OnEachReading(nullptr);

    ASSERT_EQ(scan.m_fileCount, 20);
    ASSERT_GE(during.size(), 20u);
    bool someUnshown = false;
    for (std::size_t i = 0; i < during.size(); ++i) {
      SCOPED_TRACE("reading " + std::to_string(i));
      const Shown& seen = during[i];
      const int shownFiles = std::stoi(std::string(seen.files.begin(), seen.files.end()));
      const int shownZips = std::stoi(std::string(seen.zips.begin(), seen.zips.end()));
      EXPECT_LE(seen.fileCount - shownFiles, c.mostFilesUnshown);
      EXPECT_GE(seen.fileCount, shownFiles);
      EXPECT_LE(seen.zipCount - shownZips, c.mostFilesUnshown);
      EXPECT_EQ(seen.scanned, shownZips > 0 ? u"k.zip" : u"");
      someUnshown = someUnshown || seen.fileCount > shownFiles;
    }
    EXPECT_EQ(someUnshown, c.someUnshown);
    ExpectShows(Now(), Final());
  }
}

// The clock moves by `step` at each reading: the window is looked at once the
// interval has passed since the latest look, every few readings where the
// step is short of it. With nothing posted, a look asks for one message.
TEST_F(ProgressPacingTest, TheWindowIsLookedAtOnceAnInterval) {
  struct Case {
    const char* name;
    std::uint64_t step;
  };
  const std::uint64_t interval = Scan::kProgressInterval;
  const Case cases[] = {
      {"past the interval at every reading", interval},
      {"just short of it", interval - 1},
      {"a quarter of it", interval / 4},
  };
  MakeFolders();
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.MoveEachReading(c.step);
    view.asked.clear();
    // The messages asked for before each reading; the walk's first reading
    // starts its first interval.
    std::vector<std::size_t> askedBefore;
    clock.OnEachReading([&] { askedBefore.push_back(view.asked.size()); });

    Start();
    clock.OnEachReading(nullptr);
    askedBefore.push_back(view.asked.size());

    const std::size_t every = static_cast<std::size_t>((interval + c.step - 1) / c.step);
    const std::size_t readings = askedBefore.size() - 1;
    ASSERT_GT(readings, 3 * every) << "too few entries for several looks";
    std::vector<std::size_t> looks, due;
    for (std::size_t reading = 0; reading < readings; ++reading) {
      if (askedBefore[reading + 1] != askedBefore[reading]) looks.push_back(reading);
      if (reading > 0 && reading % every == 0) due.push_back(reading);
    }
    EXPECT_EQ(looks, due) << "the readings after which the window was looked at, of " << readings;
    EXPECT_EQ(view.asked.size(), looks.size()) << "messages asked for in " << looks.size() << " looks";
  }
}

// However the walk ends, the texts hold its final figures by the time a box
// is up, or Start returns without one: the clock never moves, so nothing was
// shown before.
TEST_F(ProgressPacingTest, EveryWayTheWalkEndsLeavesItsFinalFiguresOnShow) {
  enum class End { kFinished, kStopped, kDriveLost, kOutOfMemory, kDriveUnread };
  struct Case {
    const char* name;
    End end;
    bool box;
  };
  const Case cases[] = {
      {"finished", End::kFinished, true},          {"stopped", End::kStopped, false},
      {"drive lost", End::kDriveLost, true},       {"out of memory", End::kOutOfMemory, true},
      {"drive not read", End::kDriveUnread, true},
  };
  MakeFolders();
  const std::filesystem::path native = Native(drive);
  std::filesystem::path away = native;
  away += "-away";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectDrive(c.end == End::kDriveUnread ? platform::testing::UnmappedDriveLetter() : drive.letter());
    ShowStaleTexts();
    // In the second folder walked, its listing read.
    const bool midWalk = c.end == End::kStopped || c.end == End::kDriveLost || c.end == End::kOutOfMemory;
    bool done = false;
    clock.OnEachReading([&] {
      if (!midWalk || done || scan.m_fileCount < 6) return;
      done = true;
      if (c.end == End::kStopped) scan.m_stop = 1;
      if (c.end == End::kDriveLost) std::filesystem::rename(native, away);
      if (c.end == End::kOutOfMemory) throw std::bad_alloc();
    });
    Shown atBox{};
    bool boxShown = false;
    boxes.WhenShown([&] {
      boxShown = true;
      atBox = Now();
    });

    Start();
    clock.OnEachReading(nullptr);
    boxes.WhenShown(nullptr);
    if (c.end == End::kDriveLost && done) std::filesystem::rename(away, native);
    scan.m_stop = 0;

    EXPECT_EQ(done, midWalk);
    ASSERT_EQ(boxShown, c.box);
    if (c.end == End::kFinished) {
      EXPECT_EQ(scan.m_fileCount, 20);
    }
    if (c.end == End::kDriveUnread) {
      EXPECT_EQ(scan.m_fileCount, 0);
    }
    ExpectShows(c.box ? atBox : Now(), Final());
  }
}

// A message that posts itself again as it is handled: the walk takes a
// bounded number at each look and goes on to its end.
TEST_F(ProgressPacingTest, AStreamOfMessagesDoesNotHoldTheWalk) {
  MakeFolders();
  SelectDrive(drive.letter());
  LookAtEveryEntry();
  int handled = 0;
  step = [&] {
    // Without a bound the walk would never get past its first look.
    if (++handled > 100000) scan.m_stop = 1;
    Post(Step());
  };
  Post(Step());

  Start();
  step = nullptr;

  EXPECT_EQ(scan.m_stop, 0) << "held at one look for " << handled << " messages";
  EXPECT_EQ(scan.m_fileCount, 20);
  EXPECT_LE(handled, static_cast<int>(clock.readings()) * Scan::kMessagesPerLook);
}

// A handler that raises the stop ends the look it runs in: what still waits
// is left for the dialog's own loop, and the walk ends at its next entry.
TEST_F(ProgressPacingTest, TheMessagesPostedAfterAStopAreLeftWaiting) {
  MakeFolders();
  SelectDrive(drive.letter());
  LookAtEveryEntry();
  int handled = 0;
  step = [&] { ++handled; };
  Post(Step());
  Post(Step());
  Post(Ok());
  for (int i = 0; i < 3; ++i) Post(Step());

  EXPECT_EQ(Start(), ScanEnd::kStopped);
  step = nullptr;

  EXPECT_EQ(view.taken, 3);
  EXPECT_EQ(handled, 2) << "handled after the stop: " << handled - 2;
  EXPECT_EQ(view.waiting.size(), 3u);
}

}  // namespace
