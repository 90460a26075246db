// The archive analysis: every entry of one .zip file into the statistics.
#include "app/QuorbelDlg.h"
#include "archive/ZipArchive.h"
#include "engine/FileExtension.h"

void CQuorbelDlg::AnalyzeArchive(const char16_t* folder, const char16_t* fileName) {
  if (!m_reportFile || !folder || !fileName) return;

  CString path(folder);
  path.TrimRight(u"\\");
  path += u"\\";
  path += fileName;

  unique_zip archive(OpenArchive(path));
  if (!archive) return;

  ZipEntry entry{};
  GetArchiveEntry(archive.get(), -1, &entry);
  const std::int64_t count = entry.index;

  CString key;
  for (std::int64_t index = 0; index < count; ++index) {
    if (GetArchiveEntry(archive.get(), index, &entry) != ZRES_OK) continue;
    const char16_t* extension = FindExtension(entry.name);
    // Folders and empty files have no ratio to add.
    if (entry.uncompressedSize == 0 || entry.compressedSize == 0) continue;
    key = extension;
    key.MakeLower();
    m_stats.Update(key, entry.compressedSize, entry.uncompressedSize);
  }
}
