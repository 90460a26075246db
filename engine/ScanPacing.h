#pragma once
// How a scan looks at its window while it runs: by the clock, at most once an
// interval, whether it is walking folders or reading the entries of an
// archive, so that OK and the close box are answered inside either.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FolderListing.h"

class Scan;

// The four progress texts. A static text repaints as it is set, which costs
// more than a directory entry takes to walk: what the walk met waits here and
// is shown at most once an interval, and all of it when the walk ends.
class Progress {
 public:
  explicit Progress(Scan& scan);
  // Shown on every way out of the walk, a lack of memory included; showing
  // may need memory itself, which is then noted as the walk's would be.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The folder that holds the subfolder about to be walked.
  void FolderMet(const char16_t* folder, std::size_t units);
  void ZipMet(const char16_t* name, std::size_t units);
  // What changed since the texts were last shown.
  void Show();

 private:
  Scan& scan_;
  std::int32_t files_;
  std::int32_t zips_;
  std::u16string folder_;
  bool folderWaits_ = false;
  char16_t zipName_[sizeof(platform::FindData::name) / sizeof(platform::FindData::name[0])] = {};
  bool zipWaits_ = false;
};

// The clock of one scan: the window is looked at, and the texts are due,
// once an interval has passed since they last were.
class ScanPacing {
 public:
  // The first interval starts now. The scan's m_pacing names this clock for
  // as long as it lives, for the analysis of each archive to tick.
  explicit ScanPacing(Scan& scan);
  ~ScanPacing();
  ScanPacing(const ScanPacing&) = delete;
  ScanPacing& operator=(const ScanPacing&) = delete;

  Progress& progress() { return progress_; }

  // Reads the clock once: takes the waiting messages, and asks whether the
  // drive is still the one the scan started on, when a look is due; tells
  // whether the texts are due (Shown() once they have been).
  bool Tick();
  // Whether a look found another drive at the letter, or none.
  bool driveLost() const { return driveLost_; }
  void Shown() { shown_ = now_; }
  // Tick, and the texts shown when they are due: for a step that has
  // nothing of its own to show first.
  void TickAndShow();
  // Milliseconds from the latest reading to the next look, for a wait that
  // must not hold the window past it.
  std::uint32_t UntilLook() const;

 private:
  Scan& scan_;
  Progress progress_;
  std::uint64_t now_;
  std::uint64_t looked_;
  std::uint64_t shown_;
  bool driveLost_ = false;
};

// Takes the messages waiting for the scan's window, a bounded number so that
// a stream of them cannot hold the scan. A stop ends the look: what still
// waits is for the dialog's own loop.
void TakeWaitingMessages(Scan& scan);
