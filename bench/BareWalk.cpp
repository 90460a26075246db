// The floor of the Windows program: a bare walk of a drive, with nothing
// else. Lists every folder with FindFirstFileExW/FindNextFileW (the basic
// record and large fetches, the plain form where the system refuses them),
// opens every .zip file and reads its last 64 KiB (what a reader of the
// archive's directory reads at least), and counts. No window, no table, no
// report: what the scan costs beyond this is the program's own.
//
//   BareWalk D:
//
// Prints "# files N", "# zips N" (as the benchmark's contenders do) and
// "# tail-bytes N", the bytes read from the archives.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTail = 64 * 1024;
// Past this the file functions take a path only in the long form.
constexpr std::size_t kClassicPathUnits = 259;

char tail[kTail];
bool fastFormRefused = false;

struct Counts {
  unsigned long long files = 0;
  unsigned long long zips = 0;
  unsigned long long tailBytes = 0;
};

// The path as the file functions take it: "\\?\" before a long one.
const wchar_t* SystemPath(std::wstring& longForm, const std::wstring& path) {
  if (path.size() <= kClassicPathUnits) return path.c_str();
  longForm.assign(L"\\\\?\\");
  longForm += path;
  return longForm.c_str();
}

HANDLE FindFirst(const wchar_t* pattern, WIN32_FIND_DATAW* found) {
  HANDLE find = INVALID_HANDLE_VALUE;
  if (!fastFormRefused) {
    find = FindFirstFileExW(pattern, FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
    // Windows before 7 refuses the fast form.
    if (find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) fastFormRefused = true;
  }
  if (fastFormRefused) find = FindFirstFileW(pattern, found);
  return find;
}

bool IsZip(const wchar_t* name) {
  const std::size_t n = std::wcslen(name);
  return n >= 4 && name[n - 4] == L'.' && (name[n - 3] | 0x20) == L'z' && (name[n - 2] | 0x20) == L'i' &&
         (name[n - 1] | 0x20) == L'p';
}

void ReadTail(const wchar_t* path, Counts* counts) {
  HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size)) {
    LARGE_INTEGER at;
    at.QuadPart = size.QuadPart > kTail ? size.QuadPart - kTail : 0;
    DWORD got = 0;
    if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, tail, kTail, &got, nullptr)) {
      counts->tailBytes += got;
    }
  }
  CloseHandle(file);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: BareWalk D:\n");
    return 2;
  }
  std::wstring top = argv[1];
  while (!top.empty() && top.back() == L'\\') top.pop_back();

  Counts counts;
  // Folders still to list, depth first; the strings are reused as the
  // stack shrinks and grows.
  std::vector<std::wstring> pending{top};
  std::wstring folder, pattern, path, longForm;
  WIN32_FIND_DATAW found;
  while (!pending.empty()) {
    folder.swap(pending.back());
    pending.pop_back();
    pattern.assign(folder).append(L"\\*");
    HANDLE find = FindFirst(SystemPath(longForm, pattern), &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const wchar_t* name = found.cFileName;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
        // Links are not followed, as the program does not.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        pending.emplace_back();
        pending.back().assign(folder).append(L"\\").append(name);
        continue;
      }
      ++counts.files;
      if (!IsZip(name)) continue;
      ++counts.zips;
      path.assign(folder).append(L"\\").append(name);
      ReadTail(SystemPath(longForm, path), &counts);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  std::printf("# files %llu\n# zips %llu\n# tail-bytes %llu\n", counts.files, counts.zips, counts.tailBytes);
  return 0;
}
