#pragma once
// Code-page tables of the test's making: while the object lives, the host
// reads its tables from a folder that holds these files alone (c_<page>.nls).
// Windows keeps its own, so there the object is not active and the test skips.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

class CodePageTables {
 public:
  explicit CodePageTables(const std::vector<std::pair<std::uint32_t, std::string>>& files);
  ~CodePageTables();
  CodePageTables(const CodePageTables&) = delete;
  CodePageTables& operator=(const CodePageTables&) = delete;
  bool active() const { return active_; }

 private:
  std::string folder_;
  std::vector<std::string> paths_;
  bool active_ = false;
};

}  // namespace platform::testing
