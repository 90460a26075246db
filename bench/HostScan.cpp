// The real scan on host, for the benchmark: maps TREE as drive D, runs the
// scan with no window to show anything and prints the statistics as the peers
// do ("# files N", "# zips N", then extension, count, total, ratio per line).
#include <cstdio>
#include <string>

#include "engine/Scan.h"
#include "platform/CodePage.h"
#include "platform/host/HostDrives.h"

namespace {

std::string Utf8(const CString& text) {
  if (text.IsEmpty()) return std::string();
  const int size = platform::WideCharToMultiByte(platform::CP_UTF8, 0, text, text.GetLength(), nullptr, 0);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  platform::WideCharToMultiByte(platform::CP_UTF8, 0, text, text.GetLength(), bytes.data(), size);
  return bytes;
}

// No window: nothing is shown, and no message ever waits.
class NoView : public ScanView {
 public:
  void ShowProgress(ProgressText, const char16_t*) override {}
  bool TakeWaitingMessage() override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorbel_host_scan TREE\n");
    return 2;
  }
  if (!platform::host::MapDrive(u'D', argv[1])) {
    std::fprintf(stderr, "quorbel_host_scan: cannot map %s as drive D\n", argv[1]);
    return 1;
  }
  NoView view;
  Scan scan(view);
  // Where the program writes it.
  scan.m_reportPath = DefaultReportPath();
  scan.Run(u"D:");

  std::printf("# files %d\n# zips %d\n", scan.m_fileCount, scan.m_zipCount);
  CString key;
  ExtensionStat stat{};
  for (ExtensionStatMap::Position position = scan.m_stats.GetStartPosition(); position;) {
    scan.m_stats.GetNextAssoc(position, key, stat);
    std::printf("%s\t%llu\t%llu\t%.6f\n", Utf8(key).c_str(), static_cast<unsigned long long>(stat.occurrences),
                static_cast<unsigned long long>(stat.totalSize), static_cast<double>(stat.averageRatio) * 100.0);
  }
  return 0;
}
