// The closing box of each way a scan can end.
#include "engine/ScanEnd.h"

#include <cstddef>

#include "res/resource.h"

namespace {

// A text of the string table, with what it is about on a line of its own;
// or the fixed "Finished"; or none after a stop, as the dialog is ending.
enum class Box { kNone, kFinished, kAboutDrive, kAboutReport };
struct EndBox {
  ScanEnd end;
  Box box;
  UINT textId;
};
constexpr EndBox kEndBoxes[] = {
    {ScanEnd::kFinished, Box::kFinished, 0},
    {ScanEnd::kStopped, Box::kNone, 0},
    {ScanEnd::kDriveUnread, Box::kAboutDrive, IDS_DRIVE_UNREAD},
    {ScanEnd::kDriveLost, Box::kAboutDrive, IDS_DRIVE_NOT_READ_TO_END},
    {ScanEnd::kOutOfMemory, Box::kAboutReport, IDS_REPORT_NO_MEMORY},
    {ScanEnd::kReportNotWritten, Box::kAboutReport, IDS_REPORT_UNWRITTEN},
};

constexpr bool EveryEndHasItsRow() {
  if (sizeof kEndBoxes / sizeof kEndBoxes[0] != static_cast<std::size_t>(kScanEndCount)) return false;
  for (int i = 0; i < kScanEndCount; ++i)
    if (static_cast<int>(kEndBoxes[i].end) != i) return false;
  return true;
}
static_assert(EveryEndHasItsRow(), "one row per end, in the order of the ends");

}  // namespace

CString ClosingBoxText(ScanEnd end, const char16_t* root, const char16_t* reportPath, std::int32_t foldersNotRead,
                       std::int32_t archivesNotRead) {
  const EndBox& row = kEndBoxes[static_cast<int>(end)];
  CString text;
  if (row.box == Box::kNone) return text;
  if (row.box == Box::kFinished) {
    text = u"Finished";
  } else {
    text.LoadString(row.textId);
    text += u"\r\n";
    text += row.box == Box::kAboutDrive ? root : reportPath;
  }
  // What was passed over for being in use, online only or failing is said,
  // so that no box claims more of the drive than was read.
  if (foldersNotRead != 0 || archivesNotRead != 0) {
    CString format;
    format.LoadString(IDS_ITEMS_NOT_READ);
    CString line;
    line.Format(format, foldersNotRead, archivesNotRead);
    text += u"\r\n";
    text += line;
  }
  return text;
}
