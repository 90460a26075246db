// One scan, from its empty figures to its report.
#include <new>

#include "archive/ZipReadAhead.h"
#include "engine/FormatBounded.h"
#include "engine/Scan.h"
#include "platform/File.h"

using namespace platform;

namespace {

// The standard containers under the texts report a lack of memory by
// throwing (the table and the reader report it themselves). This is where
// the walk's own throw is caught and noted, so that it ends the scan as a
// report that cannot be written does, and the program goes on.
template <typename Step>
ScanEnd NotingShortage(Scan& scan, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    scan.NoteShortage();
    return ScanEnd::kOutOfMemory;
  }
}

// Leaves no partial report behind: the file is emptied through the handle
// that wrote it, which works while another program has it open for reading
// (a deletion would not), and keeps the path that the dialog shows naming a
// file that Open can show. Only when that fails is the file removed.
void EmptyReport(unique_hfile& file, const CString& path) {
  if (SetFilePointerEx(file.get(), 0, nullptr, FILE_BEGIN) && SetEndOfFile(file.get())) return;
  file.reset();
  DeleteFileW(path);
}

}  // namespace

CString DefaultReportPath() {
  char16_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  if (GetFileAttributesW(temp) == INVALID_FILE_ATTRIBUTES) return CString(u"C:\\Quorbel.html");
  CString path(temp);
  path.TrimRight(u"\\");
  path += u"\\Quorbel.html";
  return path;
}

ScanEnd Scan::Run(const char16_t* root) {
  // Each scan its own drive: nothing of an earlier one, nor its shortage.
  m_stats.RemoveAll();
  m_outOfMemory = false;
  m_fileCount = 0;
  m_zipCount = 0;
  m_foldersNotRead = 0;
  m_archivesNotRead = 0;
  // The texts show this scan's figures alone, from nothing: the walk shows
  // only what changed.
  view_.ShowProgress(ProgressText::kTotalFiles, u"0");
  view_.ShowProgress(ProgressText::kZipCount, u"0");
  view_.ShowProgress(ProgressText::kScannedFile, u"");
  view_.ShowProgress(ProgressText::kFolder, u"");

  DeleteFileW(m_reportPath);
  m_reportFile.reset(
      CreateFileW(m_reportPath, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));

  // The threads that read the archives' local headers ahead, for this scan.
  ScanEnd end = NotingShortage(*this, [&] {
    const ZipReadThreads readThreads;
    return ScanFolder(root);
  });

  // The table keeps what it had when a new key found no memory, the reader
  // skips an archive that it had no memory to read, and a handler that the
  // walk ran left its message unanswered: a report would leave things out.
  // Memory that runs out while the report is written leaves it unwritten too.
  ScanEnd reported = ScanEnd::kReportNotWritten;
  if (m_reportFile) {
    reported = m_outOfMemory ? ScanEnd::kOutOfMemory : NotingShortage(*this, [&] { return WriteReport(); });
    if (reported != ScanEnd::kFinished && m_outOfMemory) reported = ScanEnd::kOutOfMemory;
    if (reported != ScanEnd::kFinished) EmptyReport(m_reportFile, m_reportPath);
  }
  m_reportFile.reset();

  // The walk's end is told, even over a report that failed: an unread drive
  // because the report holds nothing of it, a lost one because it holds
  // what was read before the drive went. A walk that finished, or ran short
  // (which left the report unwritten), ends as its report did: a report that
  // could not even be created is said to be unwritten, whatever memory did.
  if (end == ScanEnd::kFinished || end == ScanEnd::kOutOfMemory) end = reported;
  return end;
}
