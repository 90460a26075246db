// The platform layer's wiring end to end: fixture drives, message boxes,
// resources and the dialog procedure's contract (parameter, user data,
// results) as the class library relies on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/Resources.h"
#include "platform/UniqueHandle.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/resource.h"

namespace {

using namespace platform;
namespace fixture = platform::testing;

struct Listed {
  std::u16string name;
  std::uint32_t attributes;
};

std::vector<Listed> List(const std::u16string& folder) {
  std::vector<Listed> entries;
  FindData entry;
  unique_hfind find(FindFirstFileW((folder + u"\\*").c_str(), &entry));
  if (!find) return entries;
  do entries.push_back({entry.name, entry.attributes});
  while (FindNextFileW(find.get(), &entry));
  return entries;
}

TEST(Win32Smoke, FixtureDriveRootListsWhatWasMadeAndNoDotEntries) {
  fixture::FixtureDrive drive;
  drive.MakeFile(u"a.txt", "x");
  drive.MakeFolder(u"sub\\deeper");
  std::vector<Listed> root = List(drive.root());
  ASSERT_EQ(root.size(), 2u);
  for (const Listed& e : root) EXPECT_TRUE(e.name == u"a.txt" || e.name == u"sub") << fixture::Utf8(e.name);
  EXPECT_EQ(List(drive.path(u"sub")).size(), 3u);  // ".", ".." and "deeper"
}

TEST(Win32Smoke, FolderLinkIsListedAsAFolder) {
  fixture::FixtureDrive drive;
  drive.MakeFile(u"target\\in.txt");
  if (!drive.MakeFolderLink(u"link", u"target")) GTEST_SKIP() << "no folder links on this target";
  bool seen = false;
  for (const Listed& e : List(drive.root())) {
    if (e.name != u"link") continue;
    seen = true;
    EXPECT_TRUE(e.attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  EXPECT_TRUE(seen);
}

TEST(Win32Smoke, MessageBoxIsRecordedAndAnswered) {
  fixture::MessageBoxRecorder boxes;
  EXPECT_EQ(MessageBoxW(nullptr, u"Finished", u"Quorbel", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"Second", u"Quorbel", MB_OK), IDOK);
  EXPECT_EQ(boxes.texts(), (std::vector<std::u16string>{u"Finished", u"Second"}));
}

TEST(Win32Smoke, MainDialogTemplateAndStringsAreFound) {
  EXPECT_NE(FindResourceBytes(RT_DIALOG, IDD_MAIN_DIALOG).data, nullptr);
  EXPECT_NE(FindResourceBytes(RT_DLGINIT, IDD_MAIN_DIALOG).size, 0u);
  EXPECT_EQ(FindResourceBytes(RT_DIALOG, 9999).data, nullptr);
  EXPECT_FALSE(LoadStringResource(IDS_ABOUTBOX).empty());
  EXPECT_TRUE(LoadStringResource(9999).empty());
}

// What one dialog procedure saw; the procedure reaches it through the
// parameter at WM_INITDIALOG and through the dialog's user data after.
struct Seen {
  int inits = 0;
  int destroys = 0;
  int oks = 0;
  // What to do once initialised: end at once (through OK), or end after two
  // more trips through the queue, telling how many OKs came before.
  enum { kStay, kEndByOk, kEndByCount } end = kStay;
};

constexpr std::uint32_t kStep1 = WM_USER + 1;
constexpr std::uint32_t kStep2 = WM_USER + 2;

std::intptr_t Procedure(WindowHandle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    auto* seen = reinterpret_cast<Seen*>(lParam);
    SetDialogUserData(dialog, seen);
    ++seen->inits;
    if (seen->end == Seen::kEndByOk) PostMessageW(dialog, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
    if (seen->end == Seen::kEndByCount) PostMessageW(dialog, kStep1, 0, 0);
    return 1;
  }
  auto* seen = static_cast<Seen*>(GetDialogUserData(dialog));
  if (!seen) return 0;
  if (message == WM_COMMAND && (wParam & 0xFFFF) == IDOK) {
    ++seen->oks;
    if (seen->end == Seen::kEndByOk) EndDialog(dialog, 42);
    return 1;
  }
  if (message == kStep1) PostMessageW(dialog, kStep2, 0, 0);
  if (message == kStep2) EndDialog(dialog, seen->oks);
  if (message == WM_USER) {
    SetDialogResult(dialog, 77);
    return 1;
  }
  if (message == WM_DESTROY) ++seen->destroys;
  return 0;
}

TEST(Win32Smoke, ModalDialogRunsUntilEndDialogAndGivesItsValue) {
  Seen seen;
  seen.end = Seen::kEndByOk;
  EXPECT_EQ(DialogBoxParamW(IDD_MAIN_DIALOG, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), 42);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(seen.destroys, 1);
  EXPECT_EQ(DialogBoxParamW(9999, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), -1);
}

TEST(Win32Smoke, MessageBoxRecorderLeavesTheProgramsOwnDialogsAlone) {
  fixture::MessageBoxRecorder boxes;
  Seen seen;
  seen.end = Seen::kEndByCount;
  // The About box: a classic template whose texts have the id 0xFFFF, as a
  // message box's text has.
  EXPECT_EQ(DialogBoxParamW(IDD_ABOUTBOX, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen)), 0);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(Win32Smoke, ModelessDialogIsInitialisedWhenCreatedAndAnswersThroughItsResult) {
  Seen seen;
  WindowHandle dialog = CreateDialogParamW(IDD_MAIN_DIALOG, nullptr, &Procedure, reinterpret_cast<std::intptr_t>(&seen));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(GetDialogUserData(dialog), &seen);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, IDC_BUTTON_START)), IDC_BUTTON_START);
  EXPECT_EQ(SendMessageW(dialog, WM_USER, 0, 0), 77);

  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_EQ(seen.destroys, 1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(CreateDialogParamW(9999, nullptr, &Procedure, 0), nullptr);
}

}  // namespace
