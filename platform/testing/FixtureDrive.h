#pragma once
// A drive that a test fills with folders and files at run time. On host the
// letter is mapped to a fresh temporary folder; under Wine the letter given to
// the test program (QUORBEL_FIXTURE_DRIVE) is mapped to one in the prefix.
#include <string>

namespace platform::testing {

class FixtureDrive {
 public:
  FixtureDrive();
  ~FixtureDrive();
  FixtureDrive(const FixtureDrive&) = delete;
  FixtureDrive& operator=(const FixtureDrive&) = delete;

  char16_t letter() const { return letter_; }
  // The letter and a colon, as a scan's root is written.
  std::u16string root() const;
  // root() + "\" + relative; relative uses backslashes.
  std::u16string path(const std::u16string& relative) const;

  // Folders on the way are made as needed.
  void MakeFolder(const std::u16string& relative);
  void MakeFile(const std::u16string& relative, const std::string& bytes = std::string());
  // A symbolic link to a folder; false where the target cannot make one.
  bool MakeFolderLink(const std::u16string& relative, const std::u16string& targetRelative);
  // Maps the letter to a file instead of the folder: a drive whose root
  // cannot be listed.
  void MapToFile();
  // Maps the letter to a folder of the machine that the drive did not make
  // (the mount of a test's own file system), which it never removes. The
  // Make* calls and nativeRoot() still name the drive's own folder: files of
  // the mapped one are written through the letter.
  void MapToFolder(const std::string& nativeFolder);
  // A file or a folder in the root whose name on the machine is the given
  // bytes, which need not be UTF-8 nor a valid Windows name.
  void MakeNativeFile(const std::string& nativeName, const std::string& bytes = std::string());
  void MakeNativeFolder(const std::string& nativeName);
  // Gives an entry of the root (by its name on the machine) the Unix
  // permission bits given.
  void SetNativeMode(const std::string& nativeName, unsigned mode);
  // A symbolic link in the root (or deeper: nativeName may hold '/') whose
  // target is the machine's text as given, read from the link's folder; it
  // may lead nowhere.
  void MakeLink(const std::string& nativeName, const std::string& target);
  // What a Unix folder can hold besides files and folders.
  enum class Special { kFifo, kSocket, kDevice };
  // A FIFO, a socket, or a link to the machine's null device, in the root.
  void MakeSpecial(const std::string& nativeName, Special kind);
  // The folder on the machine's own file system (for tools run by the tests).
  std::string nativeRoot() const { return native_; }

 private:
  char16_t letter_;
  std::string native_;
};

// A letter that no drive is mapped to.
char16_t UnmappedDriveLetter();

// Whole-file helpers over the platform's files.
bool ReadWholeFile(const std::u16string& path, std::string* bytes);
bool WriteWholeFile(const std::u16string& path, const std::string& bytes);
bool FileExists(const std::u16string& path);
// Gives the file Windows' read-only attribute, which Wine keeps as a mode
// with no write permission for anybody.
bool MakeReadOnly(const std::u16string& path);
// Renames a file in place, as another program would (MoveFileExW under
// Wine, which refuses while a handle of the file does not share deletion;
// the host renames whatever is open).
bool RenameFile(const std::u16string& from, const std::u16string& to);
// The 64-bit system's folder as a 32-bit program names it, and the one that
// WoW64 shows such a program in its place; whether this system has WoW64.
inline const std::u16string kSystemFolder = u"C:\\windows\\system32\\";
inline const std::u16string kWow64Folder = u"C:\\windows\\syswow64\\";
bool SystemHasWow64();

// A fresh folder for the test's own files, as a platform path.
std::u16string MakeScratchFolder();

// UTF-8 to UTF-16 and back, for readable test text.
std::u16string Utf16(const std::string& utf8);
std::string Utf8(const std::u16string& utf16);

}  // namespace platform::testing
