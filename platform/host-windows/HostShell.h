#pragma once
// What the host's shell offers tests beyond the Windows services: where the
// application-data folder is (or that it cannot be had), which program a
// file type is associated with, what ShellExecuteW answers, and a record of
// every question and launch.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

// The default is a folder on C:, made when first asked for.
std::u16string DefaultAppDataFolder();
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
  std::u16string verb;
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

}  // namespace platform::host
