// The files go into a fresh folder under the temporary one, which the host's
// conversions then read alone; the folder goes with the object.
#include "platform/testing/CodePageTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/host/HostCodePage.h"

namespace platform::testing {

CodePageTables::CodePageTables(const std::vector<std::pair<std::uint32_t, std::string>>& files) {
  const char* base = std::getenv("TMPDIR");
  folder_ = std::string(base && *base ? base : "/tmp") + "/quorbel-nls-XXXXXX";
  if (!::mkdtemp(folder_.data())) {
    folder_.clear();
    return;
  }
  for (const auto& [page, bytes] : files) {
    const std::string path = folder_ + "/c_" + std::to_string(page) + ".nls";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    paths_.push_back(path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return;
  }
  host::UseCodePageFolder(folder_.c_str());
  active_ = true;
}

CodePageTables::~CodePageTables() {
  if (active_) host::UseCodePageFolder(nullptr);
  for (const std::string& path : paths_) ::unlink(path.c_str());
  if (!folder_.empty()) ::rmdir(folder_.c_str());
}

}  // namespace platform::testing
