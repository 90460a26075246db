#pragma once
// How a scan ended, as the walk, the analysis of an archive and the report
// tell it, and the closing box of each. A new end is a value here and a row
// of the box table (engine/ScanEnd.cpp), with its texts in the string tables.
#include <cstdint>

#include "platform/CString.h"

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

// One past the last end: the size of the box table.
constexpr int kScanEndCount = static_cast<int>(ScanEnd::kReportNotWritten) + 1;

// The text of the end's closing box, in the user's language: "Finished", or
// a text of the string table with the drive's root or the report's path on
// a line of its own, and a line for what was not read when anything was.
// Empty when the end shows no box.
CString ClosingBoxText(ScanEnd end, const char16_t* root, const char16_t* reportPath, std::int32_t foldersNotRead,
                       std::int32_t archivesNotRead);
