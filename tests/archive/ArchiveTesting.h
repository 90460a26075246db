#pragma once
// What the archive reader's tests share: archives written to a fixture drive
// and opened there, and records prepared to show what a request writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/ZipArchive.h"
#include "archive/ZipReadAhead.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ArchiveCursorMoves.h"
#include "support/ZipBuilder.h"

class ArchiveTest : public ::testing::Test {
 protected:
  // The file's path on the fixture drive.
  std::u16string Write(const std::string& bytes, const std::u16string& name = u"test.zip");
  unique_zip Open(const ziptest::Archive& archive, const std::u16string& name = u"test.zip");

  platform::testing::FixtureDrive drive_;
  // As during a scan: the local headers are read ahead on threads, until a
  // test lets them go.
  std::unique_ptr<ZipReadThreads> readThreads_ = std::make_unique<ZipReadThreads>();
};

// A record with every field set, so that a test sees what a request clears.
ZipEntry FilledEntry();
// The record's name as UTF-8.
std::string NameOf(const ZipEntry& entry);
