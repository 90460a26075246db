#pragma once
// One scan of a drive: the walk, the analysis of each archive, the report,
// and how it ended. It knows its window only as a ScanView.
#include <cstdint>

#include "engine/DriveIdentity.h"
#include "engine/ExtensionStatMap.h"
#include "engine/ScanEnd.h"
#include "engine/ScanView.h"
#include "platform/CString.h"
#include "platform/UniqueHandle.h"

class ScanPacing;

// Where a scan's report goes unless it is told otherwise: the temporary
// folder, or C:\ when there is none.
CString DefaultReportPath();

class Scan {
 public:
  explicit Scan(ScanView& view) : view_(view) {}
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  // The whole scan of the drive at root ("D:"): this scan's figures from
  // nothing, the walk, and the report at m_reportPath written, or left empty
  // when it would leave things out.
  ScanEnd Run(const char16_t* root);
  // OK or a close request: the scan ends at its next entry, with no box.
  void Stop() { m_stop = 1; }
  // Memory ran out where no result could say so (a handler the walk ran):
  // the report would leave something out.
  void NoteShortage() { m_outOfMemory = true; }

  // The walk of folder and all below it. It notes which drive it starts on
  // in m_drive.
  ScanEnd ScanFolder(const char16_t* folder);
  // During the walk the progress texts are shown, and the window's messages
  // taken, once this many milliseconds have passed since they last were; at
  // most kMessagesPerLook messages each time.
  static constexpr std::uint64_t kProgressInterval = 50;
  static constexpr int kMessagesPerLook = 16;
  // kFinished when the archive was read or passed over (damaged), kDriveLost
  // when the drive could not give it, kOutOfMemory; kStopped when a stop
  // came while the walk's clock had it look at the window.
  // path is the archive's as the file functions take it, as the walk holds
  // it: the long form past the classic limit.
  ScanEnd AnalyzeArchive(const char16_t* path);
  // Writes the statistics to the open report file: kFinished when the whole
  // text was written, else kReportNotWritten.
  ScanEnd WriteReport();

  ScanView& view() { return view_; }

  CString m_reportPath;
  std::int32_t m_stop = 0;
  std::int32_t m_zipCount = 0;
  std::int32_t m_fileCount = 0;
  // Folders and archives of the current scan that failed to be read while
  // the drive stayed (in use, online only, failing), told in its closing box.
  std::int32_t m_foldersNotRead = 0;
  std::int32_t m_archivesNotRead = 0;
  // Whether something of this scan found no memory: its report would leave
  // out what found no room.
  bool m_outOfMemory = false;
  platform::unique_hfile m_reportFile;
  ExtensionStatMap m_stats;
  // The drive of the running scan, as its walk found it at the start.
  DriveIdentity m_drive;
  // The running walk's clock, which the analysis of an archive ticks too;
  // none outside a walk.
  ScanPacing* m_pacing = nullptr;

 private:
  ScanView& view_;
};
