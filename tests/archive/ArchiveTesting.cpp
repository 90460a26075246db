/*
 * Open turns an archive description into bytes, stores them through Write and opens the resulting
 * path.
 */
#include "archive/ArchiveTesting.h"

std::u16string ArchiveTest::Write(const std::string& bytes, const std::u16string& name) {
  drive_.MakeFile(name, bytes);
  return drive_.path(name);
}

unique_zip ArchiveTest::Open(const ziptest::Archive& archive, const std::u16string& name) {
  // The temporary path lives until OpenArchive returns, so its c_str() stays valid throughout.
  return unique_zip(OpenArchive(Write(archive.Build(), name).c_str()));
}

ZipEntry FilledEntry() {
  ZipEntry entry;
  entry.index = 77;
  // Not empty, so a test can see a failed request clear it.
  entry.name[0] = u'x';
  entry.name[1] = u'\0';
  entry.compressedSize = 1234;
  entry.uncompressedSize = 5678;
  return entry;
}

std::string NameOf(const ZipEntry& entry) { return platform::testing::Utf8(entry.name); }
