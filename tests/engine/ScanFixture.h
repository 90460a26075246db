#pragma once
// A scan with a view of the test's own, a fixture drive to scan, and the
// closing boxes that a dialog would show at each scan's end.
#include <cstdint>
#include <deque>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/FormatBounded.h"
#include "engine/Scan.h"
#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/HeldClock.h"
#include "res/resource.h"

// The scan's ends by name, in what a failing test prints: the box each shows.
inline void PrintTo(ScanEnd end, std::ostream* out) {
  const CString text = ClosingBoxText(end, u"<root>", u"<report>", 0, 0);
  *out << "end " << static_cast<int>(end) << " (";
  if (text.IsEmpty()) *out << "no box";
  for (const char16_t unit : text.str()) *out << (unit < 0x80 ? static_cast<char>(unit) : '?');
  *out << ")";
}

// What the scan showed and when it looked at its window. A look takes the
// messages the test posted, each a step run as a handler would be: one that
// finds no memory is told to the scan, as the dialog tells it.
class RecordingView : public ScanView {
 public:
  void ShowProgress(ProgressText which, const char16_t* text) override {
    texts_[static_cast<int>(which)] = text;
    shown.push_back({which, text});
  }

  bool TakeWaitingMessage() override {
    asked.push_back(scan->m_fileCount);
    if (atEveryLook) {
      // The step's own message is the one waiting at each look.
      Handle(atEveryLook);
      return false;
    }
    if (waiting.empty()) return false;
    std::function<void()> message = std::move(waiting.front());
    waiting.pop_front();
    ++taken;
    Handle(message);
    return true;
  }

  std::u16string Text(ProgressText which) const { return texts_[static_cast<int>(which)]; }

  struct Shown {
    ProgressText which;
    std::u16string text;
  };
  // Every text shown, in order.
  std::vector<Shown> shown;
  // The file count at each message the scan asked for.
  std::vector<std::int32_t> asked;
  // The messages posted and not yet taken, and how many were.
  std::deque<std::function<void()>> waiting;
  int taken = 0;
  // Run once at every look, in place of the messages waiting.
  std::function<void()> atEveryLook;
  // The scan that shows through this view.
  Scan* scan = nullptr;

 private:
  void Handle(const std::function<void()>& message) {
    try {
      message();
    } catch (const std::bad_alloc&) {
      scan->NoteShortage();
    }
  }

  std::u16string texts_[4];
};

// A scan outside any walk: for the analysis and the report alone.
struct LoneScan {
  LoneScan() { view.scan = &scan; }
  RecordingView view;
  Scan scan{view};
};

// The closing boxes of the scans a test ran, as the dialog shows them.
class ClosingBoxes {
 public:
  std::vector<std::u16string> texts() const { return texts_; }
  void Clear() { texts_.clear(); }
  // Runs look as each box is shown, before it is recorded.
  void WhenShown(std::function<void()> look) { look_ = std::move(look); }
  void Show(const CString& text) {
    if (text.IsEmpty()) return;
    if (look_) look_();
    texts_.push_back(text.str());
  }

 private:
  std::vector<std::u16string> texts_;
  std::function<void()> look_;
};

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() { view.scan = &scan; }

  void SetUp() override {
    // Each test writes its report beside its own files, never to a shared one.
    scan.m_reportPath = CString(platform::testing::MakeScratchFolder() + u"\\Quorbel.html");
  }

  void SelectDrive(char16_t letter) {
    ASSERT_GE(letter, u'C');
    ASSERT_LE(letter, u'Z');
    selected_ = letter;
  }

  // Start on the selected drive: the scan, and its closing box.
  ScanEnd Start() {
    char16_t root[3] = {selected_, u':', u'\0'};
    const ScanEnd end = scan.Run(root);
    boxes.Show(ClosingBoxText(end, root, scan.m_reportPath, scan.m_foldersNotRead, scan.m_archivesNotRead));
    return end;
  }

  // The analysis runs only while a report file is open, as during a scan.
  void OpenReportAsAScanDoes() {
    scan.m_reportFile.reset(platform::CreateFileW(scan.m_reportPath, platform::GENERIC_WRITE,
                                                  platform::FILE_SHARE_READ, platform::CREATE_ALWAYS,
                                                  platform::FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(scan.m_reportFile);
  }

  std::u16string Text(ProgressText which) const { return view.Text(which); }

  // The walk looks at the window at every entry from now on.
  void LookAtEveryEntry() { clock.MoveEachReading(Scan::kProgressInterval); }

  // Posts so that the walk takes `message` at its entry number `entry` (1 is
  // the first): it looks at every entry, and takes a full look's worth of
  // messages each time, so fillers go first.
  void PostAtEntry(int entry, std::function<void()> message) {
    LookAtEveryEntry();
    for (int i = 0; i < (entry - 1) * Scan::kMessagesPerLook; ++i) view.waiting.push_back([] {});
    view.waiting.push_back(std::move(message));
  }

  // A message for the scan's next look.
  void Post(std::function<void()> message) { view.waiting.push_back(std::move(message)); }

  // A message that runs the test's `step`.
  std::function<void()> Step() {
    return [this] {
      if (step) step();
    };
  }
  std::function<void()> step;

  // A message answered from inside a running walk with what the report file
  // looks like then.
  struct Seen {
    bool probed = false;
    bool reportOpen = false;
    // Whether another program could open the report for reading then.
    bool reportReadable = false;
  } seen;
  std::function<void()> Probe() {
    return [this] {
      seen.probed = true;
      seen.reportOpen = static_cast<bool>(scan.m_reportFile);
      platform::unique_hfile reader(platform::CreateFileW(
          scan.m_reportPath, platform::GENERIC_READ, platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE,
          platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL));
      seen.reportReadable = static_cast<bool>(reader);
    };
  }

  // A message whose handler needs more memory than a test may leave it.
  static constexpr std::size_t kHungryBytes = 16 * 1024 * 1024;
  static std::function<void()> Hungry() {
    return [] {
      std::vector<char> block(kHungryBytes);
      (void)block;
    };
  }

  // OK and the close box as the dialog answers them.
  std::function<void()> Ok() {
    return [this] { scan.Stop(); };
  }
  std::function<void()> Close() {
    return [this] {
      scan.Stop();
      scan.m_reportFile.reset();
    };
  }

  platform::testing::FixtureDrive drive;
  ClosingBoxes boxes;
  // The walk's clock never moves unless a test says so: the walk neither
  // looks at the window nor shows its progress before it ends.
  platform::testing::HeldClock clock;
  RecordingView view;
  Scan scan{view};

 private:
  char16_t selected_ = u'C';
};

// A scan that runs a step of the test's at every look at its window, which
// the clock makes it take at every entry.
class StepScanTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    LookAtEveryEntry();
  }
};
