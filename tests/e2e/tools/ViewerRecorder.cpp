// Stands in for the .html viewer in the end-to-end tests: writes the command
// line it was started with, and its arguments as the C run-time splits them,
// to "recorded.txt" beside itself (UTF-8), then ends.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

void Append(std::string& out, const std::wstring& name, const std::wstring& value) {
  std::wstring line = name + L"=" + value + L"\n";
  int n =
      WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
  out += bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::string out;
  Append(out, L"cmdline", GetCommandLineW());
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  Append(out, L"argc", std::to_wstring(argc));
  for (int i = 1; argv && i < argc; ++i) Append(out, L"arg" + std::to_wstring(i), argv[i]);
  LocalFree(argv);

  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring target(path);
  target = target.substr(0, target.find_last_of(L'\\') + 1) + L"recorded.txt";
  // Written under another name first, so that the test never reads half a file.
  std::wstring partial = target + L".part";
  HANDLE file =
      CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
