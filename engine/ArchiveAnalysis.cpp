// The archive analysis: every entry of one .zip file into the statistics.
#include "app/QuorbelDlg.h"
#include "archive/ZipArchive.h"
#include "engine/FileExtension.h"
#include "platform/LongPath.h"
#include "platform/MemoryShortage.h"

void CQuorbelDlg::AnalyzeArchive(const char16_t* folder, const char16_t* fileName) {
  // Once memory ran out the report will not be written: nothing more to count.
  if (!m_reportFile || !folder || !fileName || platform::MemoryRanShort()) return;

  CString path(folder);
  path.TrimRight(u"\\");
  path += u"\\";
  path += fileName;
  // An archive deep in the tree is opened by the long form of its path.
  platform::MakeSystemPath(path);

  ZipResult opened = ZRES_OK;
  unique_zip archive(OpenArchive(path, &opened));
  if (!archive) {
    // A damaged archive is skipped; one that could not be read for want of
    // memory would be missing from a report that claims it.
    if (opened == ZRES_OUT_OF_MEMORY) platform::NoteMemoryShortage();
    return;
  }

  ZipEntry entry{};
  GetArchiveEntry(archive.get(), -1, &entry);
  const std::int64_t count = entry.index;

  CString key;
  for (std::int64_t index = 0; index < count; ++index) {
    const ZipResult read = GetArchiveEntry(archive.get(), index, &entry);
    if (read == ZRES_OUT_OF_MEMORY) {
      platform::NoteMemoryShortage();
      return;
    }
    if (read != ZRES_OK) continue;
    // Folders and empty files have no ratio to add.
    if (entry.uncompressedSize == 0 || entry.compressedSize == 0) continue;
    // From the whole name: the record's may be cut before the extension.
    key = FindExtension(GetArchiveEntryNameEnd(archive.get()));
    key.MakeLower();
    m_stats.Update(key, entry.compressedSize, entry.uncompressedSize);
  }
}
