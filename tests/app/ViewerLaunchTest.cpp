// Open: the probe file that finds the .html viewer, the launch with the report
// path, and the fallback. The shell's double answers for associations and
// launches (nothing starts) and fails the special folder when asked; the
// folder, the probe and the files are the system's. The end-to-end tests
// launch a real viewer.
#include <string>

#include <gtest/gtest.h>

#include "app/QuorbelDlg.h"
#include "platform/File.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/ShellDouble.h"

namespace {

using platform::testing::FileExists;
using platform::testing::ReadWholeFile;
using platform::testing::WriteWholeFile;

namespace shell = platform::testing;

const std::u16string kViewer = u"C:\\Programs\\Viewer\\viewer.exe";
const std::u16string kReport = u"C:\\Temp\\Quorbel.html";

class ViewerLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetShell();
    shell::SetFileAssociation(u".html", kViewer);
    platform::DeleteFileW(DefaultProbe().c_str());
  }
  void TearDown() override {
    platform::DeleteFileW(DefaultProbe().c_str());
    EXPECT_EQ(shell::LiveShellObjects(), 0) << "allocator or item list left over";
    shell::ResetShell();
  }

  static std::u16string DefaultProbe() { return shell::DefaultAppDataFolder() + u"\\qorbeltp.html"; }
  static void MakeFolders(const std::u16string& path) {
    for (std::size_t slash = path.find(u'\\', 3); slash != std::u16string::npos;
         slash = path.find(u'\\', slash + 1))
      platform::CreateDirectoryW(path.substr(0, slash).c_str());
    platform::CreateDirectoryW(path.c_str());
  }
  static void ExpectFallbackOnly(const std::u16string& report) {
    const auto& calls = shell::ShellExecuteLog();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].hasVerb) << "verb " << platform::testing::Utf8(calls[0].verb);
    EXPECT_EQ(calls[0].file, report);
    EXPECT_FALSE(calls[0].hasParameters);
    EXPECT_FALSE(calls[0].hasDirectory);
    EXPECT_EQ(calls[0].show, 5);  // SW_SHOW
  }

  CQuorbelDlg dialog;
};

TEST_F(ViewerLaunchTest, ALaunchThatMadeTheProbeStartsTheViewerWithTheQuotedPathAndRemovesIt) {
  const std::u16string report = u"C:\\My Reports\\Quorbel.html";
  dialog.OpenReportInViewer(report);

  ASSERT_EQ(shell::FindExecutableLog(), std::vector<std::u16string>{DefaultProbe()});
  const auto& calls = shell::ShellExecuteLog();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].verb, u"open");
  EXPECT_EQ(calls[0].file, kViewer);
  // One argument however many blanks the path has.
  EXPECT_EQ(calls[0].parameters, u"\"" + report + u"\"");
  EXPECT_FALSE(calls[0].hasDirectory);
  EXPECT_EQ(calls[0].show, 1);  // SW_SHOWNORMAL
  EXPECT_FALSE(FileExists(DefaultProbe()));
}

TEST_F(ViewerLaunchTest, AProbeThatWasThereBeforeIsUsedAndLeftInPlace) {
  ASSERT_TRUE(WriteWholeFile(DefaultProbe(), "earlier"));
  dialog.OpenReportInViewer(kReport);

  ASSERT_EQ(shell::ShellExecuteLog().size(), 1u);
  EXPECT_EQ(shell::ShellExecuteLog()[0].verb, u"open");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(DefaultProbe(), &bytes));
  EXPECT_EQ(bytes, "earlier");  // opened, not re-made
}

TEST_F(ViewerLaunchTest, WithoutTheApplicationDataFolderTheProbeGoesToTheRootOfCWithTwoBackslashes) {
  for (shell::ShellFailure failure : {shell::ShellFailure::kAllocator, shell::ShellFailure::kFolderLocation,
                                      shell::ShellFailure::kPathFromList}) {
    SCOPED_TRACE(static_cast<int>(failure));
    shell::ResetShell();
    shell::SetFileAssociation(u".html", kViewer);
    shell::SetShellFailure(failure);

    dialog.OpenReportInViewer(kReport);

    EXPECT_EQ(shell::FindExecutableLog(), std::vector<std::u16string>{u"C:\\\\qorbeltp.html"});
    ASSERT_EQ(shell::ShellExecuteLog().size(), 1u);
    EXPECT_EQ(shell::ShellExecuteLog()[0].verb, u"open");
    EXPECT_EQ(shell::LiveShellObjects(), 0);
    EXPECT_FALSE(FileExists(u"C:\\qorbeltp.html"));
  }
}

// The folder is copied whole up to 259 units; the probe path is then cut to
// 258. At 258 and 259 units the folder fills the probe path and the probe
// would be the folder itself: none is made, and Open falls back.
TEST_F(ViewerLaunchTest, ALongApplicationDataPathCutsTheProbePathTo258Units) {
  for (std::size_t length : {244u, 245u, 250u, 258u, 259u}) {
    SCOPED_TRACE(length);
    shell::ResetShell();
    shell::SetFileAssociation(u".html", kViewer);
    // C:\ and folders of at most 99 units, filled to the length; named after
    // it, so that no case's folder is the start of another's.
    std::u16string folder = u"C:";
    while (folder.size() < length) {
      const std::size_t part = std::min<std::size_t>(99, length - folder.size() - 1);
      folder += u"\\" + std::u16string(part, static_cast<char16_t>(u'a' + (length + folder.size()) % 26));
    }
    ASSERT_EQ(folder.size(), length);
    MakeFolders(folder);
    shell::SetAppDataFolder(folder);

    dialog.OpenReportInViewer(kReport);

    const std::u16string whole = folder + u"\\qorbeltp.html";
    if (length < 258) {
      ASSERT_EQ(shell::FindExecutableLog().size(), 1u);
      EXPECT_EQ(shell::FindExecutableLog()[0], whole.substr(0, 258));
      EXPECT_EQ(shell::FindExecutableLog()[0].size(), std::min<std::size_t>(whole.size(), 258));
    } else {
      EXPECT_TRUE(shell::FindExecutableLog().empty());
      ExpectFallbackOnly(kReport);
      // Nor a file beside the folder under its name cut short.
      EXPECT_FALSE(FileExists(folder.substr(0, length - 1)));
    }
  }
}

TEST_F(ViewerLaunchTest, NoAssociatedProgramFallsBackToTheDefaultVerbOnTheReportAndKeepsTheProbe) {
  shell::SetFileAssociation(u".html", u"");
  dialog.OpenReportInViewer(kReport);

  EXPECT_EQ(shell::FindExecutableLog().size(), 1u);
  ExpectFallbackOnly(kReport);
  EXPECT_TRUE(FileExists(DefaultProbe()));
}

TEST_F(ViewerLaunchTest, AViewerThatCannotBeStartedFallsBackAndKeepsTheProbe) {
  shell::SetShellExecuteResult(2);  // file not found
  dialog.OpenReportInViewer(kReport);

  const auto& calls = shell::ShellExecuteLog();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].verb, u"open");
  EXPECT_FALSE(calls[1].hasVerb) << "verb " << platform::testing::Utf8(calls[1].verb);
  EXPECT_EQ(calls[1].file, kReport);
  EXPECT_TRUE(FileExists(DefaultProbe()));
}

TEST_F(ViewerLaunchTest, OnlyAResultAbove32AndANonEmptyProgramCountAsFound) {
  struct Case {
    const char* what;
    std::intptr_t found;
    std::u16string program;
    std::intptr_t started;
    bool viewer;  // the viewer started; else the fallback ran last
    std::size_t launches;
  };
  const Case cases[] = {
      {"found 33, started 33", 33, kViewer, 33, true, 1},
      {"found 32", 32, kViewer, 42, false, 1},
      {"started 32", 42, kViewer, 32, false, 2},
      {"found, but no program", 42, u"", 42, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::ResetShell();
    shell::SetFindExecutableAnswer(c.found, c.program);
    shell::SetShellExecuteResult(c.started);
    platform::DeleteFileW(DefaultProbe().c_str());

    dialog.OpenReportInViewer(kReport);

    const auto& calls = shell::ShellExecuteLog();
    ASSERT_EQ(calls.size(), c.launches);
    // The viewer with "open"; else the fallback's default verb.
    EXPECT_EQ(calls.back().hasVerb, c.viewer);
    EXPECT_EQ(calls.back().verb, c.viewer ? u"open" : u"");
    EXPECT_EQ(FileExists(DefaultProbe()), !c.viewer);
  }
}

TEST_F(ViewerLaunchTest, AProbeThatCannotBeCreatedGoesStraightToTheFallback) {
  shell::SetAppDataFolder(u"C:\\no such folder");
  dialog.OpenReportInViewer(kReport);

  EXPECT_TRUE(shell::FindExecutableLog().empty());
  ExpectFallbackOnly(kReport);
}

TEST_F(ViewerLaunchTest, TheOpenButtonLaunchesOnTheDialogsReportPath) {
  ASSERT_TRUE(dialog.Create());
  platform::SendMessageW(dialog.m_hWnd, platform::WM_COMMAND,
                         platform::MakeCommandWParam(IDC_BUTTON_OPEN, platform::BN_CLICKED),
                         reinterpret_cast<LPARAM>(dialog.m_btnOpen.GetSafeHwnd()));
  ASSERT_EQ(shell::ShellExecuteLog().size(), 1u);
  EXPECT_EQ(shell::ShellExecuteLog()[0].parameters, u"\"" + dialog.m_scan.m_reportPath.str() + u"\"");
  dialog.DestroyWindow();
}

}  // namespace
