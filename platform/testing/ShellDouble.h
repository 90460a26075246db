#pragma once
// The shell as the test programs see it (testing/ShellDouble.cpp stands in
// for the platform's calls at link time): the application-data folder is the
// system's unless a test names another or makes a step of finding it fail;
// which program a file type is associated with is what the test says; and
// nothing is ever started, every launch is recorded and answered as the test
// says.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

// The system's application-data folder, asked of the shell itself.
std::u16string DefaultAppDataFolder();
// The folder the shell gives in place of the system's.
void SetAppDataFolder(const std::u16string& path);

// Which step of finding a special folder fails (none by default).
enum class ShellFailure { kNone, kAllocator, kFolderLocation, kPathFromList };
void SetShellFailure(ShellFailure failure);

// extension with its dot (".html"); an empty program removes the entry.
// No type is associated until a test says so.
void SetFileAssociation(const std::u16string& extension, const std::u16string& program);
// What ShellExecuteW gives; 42 (success) by default.
void SetShellExecuteResult(std::intptr_t result);
// What FindExecutableW gives for a file that exists, in place of what the
// associations say: any result with any program text, as a shell may answer.
void SetFindExecutableAnswer(std::intptr_t result, const std::u16string& program);

struct ShellExecuteCall {
  // Empty, with hasVerb false, for the default verb (a null one).
  std::u16string verb;
  bool hasVerb;
  std::u16string file;
  std::u16string parameters;
  bool hasParameters;
  bool hasDirectory;
  int show;
};
const std::vector<ShellExecuteCall>& ShellExecuteLog();
// The file of every FindExecutableW call.
const std::vector<std::u16string>& FindExecutableLog();
// Allocators not yet released plus item lists not yet freed.
int LiveShellObjects();

// Back to the defaults, with empty records.
void ResetShell();

}  // namespace platform::testing
