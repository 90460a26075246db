// The scan's look at its window by the clock, and the progress texts.
#include "engine/ScanPacing.h"

#include <algorithm>
#include <new>

#include "engine/FormatBounded.h"
#include "engine/Scan.h"
#include "platform/Clock.h"

using namespace platform;

Progress::Progress(Scan& scan) : scan_(scan), files_(scan.m_fileCount), zips_(scan.m_zipCount) {
  folder_.reserve(1024);
}

Progress::~Progress() {
  try {
    Show();
  } catch (const std::bad_alloc&) {
    scan_.NoteShortage();
  }
}

void Progress::FolderMet(const char16_t* folder, std::size_t units) {
  folder_.assign(folder, units);
  folderWaits_ = true;
}

void Progress::ZipMet(const char16_t* name, std::size_t units) {
  std::copy(name, name + units + 1, zipName_);
  zipWaits_ = true;
}

void Progress::Show() {
  char16_t count[10];
  ScanView& view = scan_.view();
  if (folderWaits_) {
    view.ShowProgress(ProgressText::kFolder, folder_.c_str());
    folderWaits_ = false;
  }
  if (scan_.m_fileCount != files_) {
    files_ = scan_.m_fileCount;
    FormatBounded(count, 10, u"%d", files_);
    view.ShowProgress(ProgressText::kTotalFiles, count);
  }
  if (scan_.m_zipCount != zips_) {
    zips_ = scan_.m_zipCount;
    FormatBounded(count, 10, u"%d", zips_);
    view.ShowProgress(ProgressText::kZipCount, count);
  }
  if (zipWaits_) {
    view.ShowProgress(ProgressText::kScannedFile, zipName_);
    zipWaits_ = false;
  }
}

ScanPacing::ScanPacing(Scan& scan)
    : scan_(scan), progress_(scan), now_(GetTickCount64()), looked_(now_), shown_(now_) {
  scan_.m_pacing = this;
}

ScanPacing::~ScanPacing() { scan_.m_pacing = nullptr; }

bool ScanPacing::Tick() {
  now_ = GetTickCount64();
  if (now_ - looked_ >= Scan::kProgressInterval) {
    looked_ = now_;
    TakeWaitingMessages(scan_);
    // Another drive at the letter may list the same folders without fail.
    if (!driveLost_) driveLost_ = scan_.m_drive.Lost();
  }
  return now_ - shown_ >= Scan::kProgressInterval;
}

void ScanPacing::TickAndShow() {
  if (!Tick()) return;
  progress_.Show();
  Shown();
}

std::uint32_t ScanPacing::UntilLook() const {
  const std::uint64_t since = now_ - looked_;
  return since >= Scan::kProgressInterval ? 0 : static_cast<std::uint32_t>(Scan::kProgressInterval - since);
}

void TakeWaitingMessages(Scan& scan) {
  for (int taken = 0; taken < Scan::kMessagesPerLook && scan.m_stop != 1; ++taken)
    if (!scan.view().TakeWaitingMessage()) return;
}
