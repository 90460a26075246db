// The scan's look at its window by the clock, and the progress texts.
#include "engine/ScanPacing.h"

#include <algorithm>
#include <new>

#include "app/QuorbelDlg.h"
#include "engine/FormatBounded.h"
#include "platform/Clock.h"
#include "platform/MemoryShortage.h"
#include "platform/Window.h"

using namespace platform;

Progress::Progress(CQuorbelDlg& dialog) : dialog_(dialog), files_(dialog.m_fileCount), zips_(dialog.m_zipCount) {
  folder_.reserve(1024);
}

Progress::~Progress() {
  try {
    Show();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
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
  if (folderWaits_) {
    dialog_.m_staticFolder.SetWindowText(folder_.c_str());
    folderWaits_ = false;
  }
  if (dialog_.m_fileCount != files_) {
    files_ = dialog_.m_fileCount;
    FormatBounded(count, 10, u"%d", files_);
    dialog_.m_staticTotalFiles.SetWindowText(count);
  }
  if (dialog_.m_zipCount != zips_) {
    zips_ = dialog_.m_zipCount;
    FormatBounded(count, 10, u"%d", zips_);
    dialog_.m_staticZipCount.SetWindowText(count);
  }
  if (zipWaits_) {
    dialog_.m_staticScannedFile.SetWindowText(zipName_);
    zipWaits_ = false;
  }
}

ScanPacing::ScanPacing(CQuorbelDlg& dialog)
    : dialog_(dialog), progress_(dialog), now_(GetTickCount64()), looked_(now_), shown_(now_) {
  dialog_.m_pacing = this;
}

ScanPacing::~ScanPacing() { dialog_.m_pacing = nullptr; }

bool ScanPacing::Tick() {
  now_ = GetTickCount64();
  if (now_ - looked_ >= CQuorbelDlg::kProgressInterval) {
    looked_ = now_;
    TakeWaitingMessages(dialog_.m_stop);
    // Another drive at the letter may list the same folders without fail.
    if (!driveLost_) driveLost_ = dialog_.m_drive.Lost();
  }
  return now_ - shown_ >= CQuorbelDlg::kProgressInterval;
}

void ScanPacing::TickAndShow() {
  if (!Tick()) return;
  progress_.Show();
  Shown();
}

std::uint32_t ScanPacing::UntilLook() const {
  const std::uint64_t since = now_ - looked_;
  return since >= CQuorbelDlg::kProgressInterval
             ? 0
             : static_cast<std::uint32_t>(CQuorbelDlg::kProgressInterval - since);
}

void TakeWaitingMessages(std::int32_t& stop) {
  Message message;
  for (int taken = 0; taken < CQuorbelDlg::kMessagesPerLook && stop != 1; ++taken) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
      // A quit request ends the scan like a stop, and is handed on to the
      // dialog's own loop so that the program still ends.
      stop = 1;
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchMessageW(&message);
  }
}
