// Fixture drives under Wine: a fresh folder in the Windows temporary folder,
// mapped to the program's own letter by a symbolic link in the prefix's
// dosdevices folder. Links are made by Unix programs started from here; Wine
// starts those detached (no process handle to wait on), so every step waits
// for its effect to show instead.
#include "platform/testing/FixtureDrive.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

constexpr DWORD kPollTimeoutMs = 20000;

using win32::Wide;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "FixtureDrive: %s (error %lu)\n", what, ::GetLastError());
  std::fflush(stderr);
  std::abort();
}

std::u16string Environment(const char16_t* name) {
  char16_t value[MAX_PATH * 4];
  const DWORD length = ::GetEnvironmentVariableW(Wide(name), Wide(value), MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return std::u16string();
  return std::u16string(value, length);
}

// The Unix path of a Windows path, from Wine's kernel32.
std::string UnixPath(const std::u16string& path) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  static const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!unixFileName) Fail("fixture drives need Wine (no wine_get_unix_file_name)");
  char* name = unixFileName(Wide(path.c_str()));
  if (!name) Fail("no Unix path for the fixture folder");
  std::string result(name);
  ::HeapFree(::GetProcessHeap(), 0, name);
  return result;
}

// One argument as the command-line parser splits it back: quoted, with
// backslashes doubled only where a quote follows them.
void AppendQuoted(std::u16string& line, const std::u16string& argument) {
  line += u'"';
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, u'\\');
  line += u'"';
}

// Starts a Unix program; it runs on its own, so the caller waits for its effect.
void StartUnix(const char16_t* program, const std::vector<std::string>& arguments) {
  std::u16string line;
  AppendQuoted(line, program);
  for (const std::string& argument : arguments) {
    line += u' ';
    AppendQuoted(line, testing::Utf16(argument));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const std::u16string path = u"Z:" + std::u16string(program);
  if (!::CreateProcessW(Wide(path.c_str()), Wide(&line[0]), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    Fail("could not start a Unix program");
  // For a Unix program Wine hands back no real handles: the fields can hold
  // values of handles this process does own (its standard output among them),
  // so they are never closed.
  (void)process;
}

template <typename Done>
bool WaitUntil(Done done) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > kPollTimeoutMs) return false;
    ::Sleep(1);
  }
  return true;
}

// The same folder: the volume and file index that the system gives each.
bool SameFolder(const std::u16string& a, const std::u16string& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::u16string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    HANDLE h = ::CreateFileW(Wide(paths[i]->c_str()), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = ::GetFileInformationByHandle(h, &info[i]);
    ::CloseHandle(h);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

std::string DosDevice(char16_t letter) {
  const std::u16string prefix = Environment(u"WINEPREFIX");
  if (prefix.empty()) Fail("WINEPREFIX is not set");
  const char lower = static_cast<char>(letter | 0x20);
  return Utf8(prefix) + "/dosdevices/" + lower + ":";
}

std::string UnixRelative(const std::u16string& relative) {
  std::string path = Utf8(relative);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Makes every folder on the way to the last backslash of path (not path itself).
void MakeParents(const std::u16string& path) {
  for (std::size_t at = path.find(u'\\', 3); at != std::u16string::npos; at = path.find(u'\\', at + 1))
    ::CreateDirectoryW(Wide(path.substr(0, at).c_str()), nullptr);
}

}  // namespace

FixtureDrive::FixtureDrive() {
  // ctest gives each test program a letter of its own (cmake/QuorbelTesting.cmake).
  const std::u16string letter = Environment(u"QUORBEL_FIXTURE_DRIVE");
  if (letter.size() != 1) Fail("QUORBEL_FIXTURE_DRIVE must name the test program's drive letter");
  letter_ = static_cast<char16_t>(letter[0] & ~0x20);

  char16_t temp[MAX_PATH];
  if (!::GetTempPathW(MAX_PATH, Wide(temp))) Fail("no temporary folder");
  std::u16string folder;
  for (unsigned n = 0;; ++n) {
    folder = temp + (u"quorbel-drive-" + root().substr(0, 1)) + u"-" +
             testing::Utf16(std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(n));
    if (::CreateDirectoryW(Wide(folder.c_str()), nullptr)) break;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) Fail("could not make the fixture folder");
  }
  native_ = UnixPath(folder);

  StartUnix(u"\\bin\\ln", {"-sfn", native_, DosDevice(letter_)});
  const std::u16string drive = root() + u"\\";
  if (!WaitUntil([&] { return SameFolder(drive, folder); })) Fail("the drive letter was not mapped in time");
}

FixtureDrive::~FixtureDrive() {
  // The mapping first, then the tree: the letter is gone once the mapping
  // is. The other way round the letter failed as soon as its tree was gone,
  // and the next drive's mapping, made then, was the one that rm removed.
  StartUnix(u"\\bin\\rm", {"-rf", DosDevice(letter_), native_});
  const std::u16string drive = root() + u"\\";
  if (!WaitUntil([&] { return ::GetFileAttributesW(Wide(drive.c_str())) == INVALID_FILE_ATTRIBUTES; }))
    Fail("the drive letter was not unmapped in time");
}

void FixtureDrive::MakeFolder(const std::u16string& relative) {
  const std::u16string folder = path(relative);
  MakeParents(folder);
  if (!::CreateDirectoryW(Wide(folder.c_str()), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("could not make a fixture folder");
}

void FixtureDrive::MakeFile(const std::u16string& relative, const std::string& bytes) {
  const std::u16string file = path(relative);
  MakeParents(file);
  HANDLE h =
      ::CreateFileW(Wide(file.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) Fail("could not make a fixture file");
  DWORD written = 0;
  const BOOL ok =
      bytes.empty() || ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(h);
  if (!ok || written != bytes.size()) Fail("could not write a fixture file");
}

bool FixtureDrive::MakeFolderLink(const std::u16string& relative, const std::u16string& targetRelative) {
  // Wine's CreateSymbolicLinkW says it succeeded and makes nothing: a Unix
  // link is what Wine lists as a folder link (directory + reparse point).
  const std::u16string link = path(relative);
  MakeParents(link);
  StartUnix(u"\\bin\\ln",
            {"-s", native_ + "/" + UnixRelative(targetRelative), native_ + "/" + UnixRelative(relative)});
  return WaitUntil([&] { return ::GetFileAttributesW(Wide(link.c_str())) != INVALID_FILE_ATTRIBUTES; });
}

void FixtureDrive::MapToFile() {
  MakeFile(u"drive-file");
  StartUnix(u"\\bin\\ln", {"-sfn", native_ + "/drive-file", DosDevice(letter_)});
  if (!WaitUntil(
          [&] { return ::GetFileAttributesW(Wide(path(u"drive-file").c_str())) == INVALID_FILE_ATTRIBUTES; }))
    Fail("the drive letter was not mapped to a file in time");
}

void FixtureDrive::MapToFolder(const std::string& nativeFolder) {
  StartUnix(u"\\bin\\ln", {"-sfn", nativeFolder, DosDevice(letter_)});
  std::u16string folder = u"Z:" + Utf16(nativeFolder);
  for (char16_t& c : folder)
    if (c == u'/') c = u'\\';
  const std::u16string drive = root() + u"\\";
  if (!WaitUntil([&] { return SameFolder(drive, folder); }))
    Fail("the drive letter was not mapped to the folder in time");
}

namespace {

// The bytes as the shell's printf writes them back: octal escapes only.
std::string PrintfBytes(const std::string& bytes) {
  std::string escaped;
  char octal[8];
  for (unsigned char c : bytes) {
    std::snprintf(octal, sizeof octal, "\\%03o", c);
    escaped += octal;
  }
  return escaped;
}

// Runs a shell script on the Unix side with $n set to the name's bytes (a
// trailing newline kept), in the drive's folder; waits for it to end.
void RunWithNativeName(const FixtureDrive& drive, const std::string& nativeName, const std::string& script) {
  static unsigned runs = 0;
  const std::string marker =
      ".fixture-done-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(runs++);
  const std::string line = "cd '" + drive.nativeRoot() + "' && n=$(printf '" + PrintfBytes(nativeName) +
                           "x') && n=${n%x} && " + script + " && : > " + marker + ".ok; : > " + marker;
  StartUnix(u"\\bin\\sh", {"-c", line});
  const std::u16string done = drive.path(Utf16(marker));
  const std::u16string ok = drive.path(Utf16(marker + ".ok"));
  if (!WaitUntil([&] { return ::GetFileAttributesW(Wide(done.c_str())) != INVALID_FILE_ATTRIBUTES; }))
    Fail("a Unix step did not end in time");
  const bool succeeded = ::GetFileAttributesW(Wide(ok.c_str())) != INVALID_FILE_ATTRIBUTES;
  ::DeleteFileW(Wide(done.c_str()));
  ::DeleteFileW(Wide(ok.c_str()));
  if (!succeeded) Fail("a Unix step failed");
}

}  // namespace

void FixtureDrive::MakeNativeFile(const std::string& nativeName, const std::string& bytes) {
  // Written under a plain name first, then renamed by the Unix side.
  static unsigned files = 0;
  const std::string plain = ".fixture-file-" + std::to_string(files++);
  MakeFile(Utf16(plain), bytes);
  RunWithNativeName(*this, nativeName, "mv -- " + plain + " \"$n\"");
}

void FixtureDrive::MakeNativeFolder(const std::string& nativeName) {
  RunWithNativeName(*this, nativeName, "mkdir -- \"$n\"");
}

void FixtureDrive::SetNativeMode(const std::string& nativeName, unsigned mode) {
  char octal[8];
  std::snprintf(octal, sizeof octal, "%04o", mode & 07777u);
  RunWithNativeName(*this, nativeName, std::string("chmod ") + octal + " -- \"$n\"");
}

void FixtureDrive::MakeLink(const std::string& nativeName, const std::string& target) {
  RunWithNativeName(*this, nativeName, "ln -s -- '" + target + "' \"$n\"");
}

void FixtureDrive::MakeSpecial(const std::string& nativeName, Special kind) {
  const char* script =
      kind == Special::kFifo ? "mkfifo -- \"$n\""
      : kind == Special::kDevice
          ? "ln -s /dev/null \"$n\""
          : "python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \"$n\"";
  RunWithNativeName(*this, nativeName, script);
}

bool MakeReadOnly(const std::u16string& path) {
  return ::SetFileAttributesW(Wide(path.c_str()), FILE_ATTRIBUTE_READONLY) != 0;
}

bool RenameFile(const std::u16string& from, const std::u16string& to) {
  return ::MoveFileExW(Wide(from.c_str()), Wide(to.c_str()), 0) != 0;
}

char16_t UnmappedDriveLetter() { return u'L'; }

}  // namespace platform::testing
