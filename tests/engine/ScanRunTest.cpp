// A whole scan from Start: the report file, the controls, the closing box, and
// the ways a scan ends early.
#include <string>

#include "ScanDialogFixture.h"
#include "platform/File.h"
#include "platform/testing/FixtureDrive.h"

namespace {

using platform::testing::FileExists;
using platform::testing::ReadWholeFile;

const std::u16string kFinished = u"Finished";

class ScanRunTest : public ScanDialogTest {
 protected:
  void MakeFlatTree(int files) {
    for (int i = 0; i < files; ++i) drive.MakeFile(platform::testing::Utf16("f" + std::to_string(i) + ".txt"));
  }
  std::u16string ReportPath() const { return dialog.m_reportPath.str(); }
};

TEST_F(ScanRunTest, AFullScanEndsWithTheControlsBackTheReportClosedAndOneFinishedBox) {
  MakeFlatTree(3);
  SelectDrive(drive.letter());

  dialog.OnStart();

  EXPECT_EQ(dialog.m_fileCount, 3);
  EXPECT_TRUE(dialog.m_comboDrive.IsWindowEnabled());
  EXPECT_TRUE(dialog.m_btnStart.IsWindowEnabled());
  EXPECT_TRUE(dialog.m_btnOpen.IsWindowEnabled());
  EXPECT_FALSE(dialog.m_reportFile);
  EXPECT_TRUE(FileExists(ReportPath()));
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
}

TEST_F(ScanRunTest, DuringTheWalkTheReportIsOpenAndStartListAndOpenAreDisabled) {
  MakeFlatTree(2);
  SelectDrive(drive.letter());
  PostAtEntry(1, ProbeDialog::kProbe);

  dialog.OnStart();

  ASSERT_TRUE(dialog.seen.probed);
  EXPECT_FALSE(dialog.seen.driveListEnabled);
  EXPECT_FALSE(dialog.seen.startEnabled);
  EXPECT_FALSE(dialog.seen.openEnabled);
  EXPECT_TRUE(dialog.seen.reportOpen);
}

TEST_F(ScanRunTest, OkDuringTheWalkFinishesTheCurrentEntryAndShowsNoBox) {
  MakeFlatTree(5);
  SelectDrive(drive.letter());
  PostAtEntry(2, platform::WM_COMMAND, platform::MakeCommandWParam(platform::IDOK, platform::BN_CLICKED));

  dialog.OnStart();

  EXPECT_EQ(dialog.m_stop, 1);
  EXPECT_EQ(dialog.m_fileCount, 2);  // the entry during which OK came is still counted
  EXPECT_FALSE(dialog.m_reportFile);
  EXPECT_TRUE(FileExists(ReportPath()));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ScanRunTest, CloseDuringTheWalkLeavesAnEmptyReportAndShowsNoBox) {
  MakeFlatTree(5);
  SelectDrive(drive.letter());
  PostAtEntry(3, platform::WM_CLOSE);

  dialog.OnStart();

  EXPECT_EQ(dialog.m_stop, 1);
  EXPECT_EQ(dialog.m_fileCount, 3);
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report.size(), 0u);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ScanRunTest, CloseTwiceClosesTheReportOnce) {
  dialog.m_reportFile.reset(platform::CreateFileW(dialog.m_reportPath, platform::GENERIC_WRITE,
                                                  platform::FILE_SHARE_READ, platform::CREATE_ALWAYS,
                                                  platform::FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(dialog.m_reportFile);
  dialog.OnClose();
  EXPECT_FALSE(dialog.m_reportFile);
  dialog.OnClose();
  EXPECT_FALSE(dialog.m_reportFile);
  EXPECT_EQ(dialog.m_stop, 1);
}

TEST_F(ScanRunTest, AQuitRequestEndsTheScanAndIsHandedOn) {
  MakeFlatTree(4);
  SelectDrive(drive.letter());
  platform::PostQuitMessage(7);

  dialog.OnStart();

  EXPECT_EQ(dialog.m_fileCount, 1);
  EXPECT_TRUE(boxes.texts().empty());
  platform::Message message;
  bool quitPending = false;
  while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
    if (message.message == platform::WM_QUIT) {
      quitPending = true;
      EXPECT_EQ(message.wParam, 7u);
      break;
    }
  }
  EXPECT_TRUE(quitPending);
}

TEST_F(ScanRunTest, ASecondStartCountsAgainButKeepsTextsItDoesNotReplace) {
  drive.MakeFile(u"first.zip", "x");
  drive.MakeFile(u"other.txt");
  SelectDrive(drive.letter());
  dialog.OnStart();
  ASSERT_EQ(dialog.m_zipCount, 1);

  ASSERT_TRUE(platform::DeleteFileW(drive.path(u"first.zip").c_str()));
  dialog.OnStart();

  EXPECT_EQ(dialog.m_fileCount, 1);
  EXPECT_EQ(dialog.m_zipCount, 0);
  EXPECT_EQ(Text(dialog.m_staticZipCount), u"1");
  EXPECT_EQ(Text(dialog.m_staticScannedFile), u"first.zip");
  EXPECT_EQ(Text(dialog.m_staticTotalFiles), u"1");
  EXPECT_EQ(boxes.texts().size(), 2u);
}

TEST_F(ScanRunTest, ADriveThatIsNotReadyStillFinishes) {
  SelectDrive(platform::testing::UnmappedDriveLetter());
  dialog.OnStart();
  EXPECT_EQ(dialog.m_fileCount, 0);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
}

TEST_F(ScanRunTest, AReportThatCannotBeWrittenIsSaidSoInsteadOfFinished) {
  // A folder where the report should go: no permission trick, it stops root too.
  const std::u16string folder = platform::testing::MakeScratchFolder() + u"\\Quorbel.html";
  ASSERT_TRUE(platform::CreateDirectoryW(folder.c_str()));
  dialog.m_reportPath = CString(folder);
  MakeFlatTree(2);
  SelectDrive(drive.letter());

  dialog.OnStart();

  EXPECT_EQ(dialog.m_fileCount, 2);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"The report could not be written:\r\n" + folder});
  EXPECT_EQ(platform::GetFileAttributesW(folder.c_str()) & platform::FILE_ATTRIBUTE_DIRECTORY,
            platform::FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(ScanRunTest, TheRootIsTheSelectedLetterAndAColon) {
  drive.MakeFolder(u"sub");
  SelectDrive(drive.letter());
  dialog.OnStart();
  // The folder text shows the root as the walk had it.
  const std::u16string root = {drive.letter(), u':'};
  EXPECT_EQ(Text(dialog.m_staticFolder), root);
}

}  // namespace
