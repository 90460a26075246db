#pragma once
// How a scan ended, as the walk, the analysis of an archive and the report
// tell it; Start shows each end's box from one table (engine/ScanRun.cpp).

enum class ScanEnd {
  // Read to its end, and the report written.
  kFinished,
  // OK or a close request: the dialog is ending, no box.
  kStopped,
  // The root could not be listed: nothing of the drive was read.
  kDriveUnread,
  // The drive went away, was swapped, or failed to read, during the walk.
  kDriveLost,
  // Memory ran out: the report would leave out what found no room.
  kOutOfMemory,
  // The report file could not be created or written.
  kReportNotWritten,
};

// One past the last end: the size of Start's table.
constexpr int kScanEndCount = static_cast<int>(ScanEnd::kReportNotWritten) + 1;
