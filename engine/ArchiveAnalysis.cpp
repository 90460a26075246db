// The archive analysis: every entry of one .zip file into the statistics.
#include <cstdint>

#include "archive/ZipArchive.h"
#include "engine/FileExtension.h"
#include "engine/Scan.h"
#include "engine/ScanPacing.h"
#include "platform/FileSystemRedirection.h"

ScanEnd Scan::AnalyzeArchive(const char16_t* path) {
  if (!m_reportFile || !path) return ScanEnd::kFinished;
  // Once memory ran out the report will not be written: nothing more to count.
  if (m_outOfMemory) return ScanEnd::kOutOfMemory;

  ZipResult opened = ZRES_OK;
  std::uint32_t error = 0;
  unique_zip archive;
  {
    // Opened by its path on the drive, not WoW64's; reads on the open
    // handle are never redirected, so the entries need no such care.
    const platform::unique_redirection_off unredirected;
    archive.reset(OpenArchive(path, &opened, &error));
  }
  if (!archive) {
    // A damaged archive is skipped; one that could not be read for want of
    // memory would be missing from a report that claims it; one that the
    // file or the drive failed to give may tell that the drive went.
    if (opened == ZRES_OUT_OF_MEMORY) {
      NoteShortage();
      return ScanEnd::kOutOfMemory;
    }
    return opened == ZRES_FILE_FAILED ? m_drive.AfterFailure(error, m_archivesNotRead) : ScanEnd::kFinished;
  }

  ZipEntry entry{};
  GetArchiveEntry(archive.get(), -1, &entry);
  const std::int64_t count = entry.index;

  CString key;
  // Inside a walk the window is looked at by its clock every few entries
  // (an entry takes far less than a reading of the clock's step), and while
  // an entry's bytes are still on their way: a stop ends the archive.
  constexpr std::int64_t kEntriesPerTick = 16;
  ScanPacing* const pacing = m_pacing;
  for (std::int64_t index = 0; index < count; ++index) {
    ZipResult read = ZRES_OK;
    do {
      if (pacing && (index % kEntriesPerTick == 0 || read == ZRES_STILL_READING)) {
        pacing->TickAndShow();
        if (m_stop == 1) return ScanEnd::kStopped;
        if (pacing->driveLost()) return ScanEnd::kDriveLost;
      }
      read = GetArchiveEntry(archive.get(), index, &entry, pacing ? pacing->UntilLook() : kWaitWithoutEnd);
    } while (read == ZRES_STILL_READING);
    if (read == ZRES_OUT_OF_MEMORY) {
      NoteShortage();
      return ScanEnd::kOutOfMemory;
    }
    if (read == ZRES_FILE_FAILED) {
      // A file that failed while its drive stays is told once, and asked no
      // more: each further read would fail, or wait, as this one did.
      const std::int32_t told = m_archivesNotRead;
      const ScanEnd end = m_drive.AfterFailure(GetArchiveFileError(archive.get()), m_archivesNotRead);
      if (end != ScanEnd::kFinished || m_archivesNotRead != told) return end;
    }
    if (read != ZRES_OK) continue;
    // Folders and empty files have no ratio to add.
    if (entry.uncompressedSize == 0 || entry.compressedSize == 0) continue;
    // From the whole name: the record's may be cut before the extension.
    key = FindExtension(GetArchiveEntryNameEnd(archive.get()));
    key.MakeLower();
    // A new key that found no room leaves the table short for good; the
    // archive's other entries may still be filed under keys it has.
    if (!m_stats.Update(key, entry.compressedSize, entry.uncompressedSize)) NoteShortage();
  }
  return ScanEnd::kFinished;
}
