#pragma once
// A folder of a fixture drive as the machine names it, for the test's own
// changes to the drive behind the scan's back.
#include <filesystem>
#include <string>

#include "platform/testing/FixtureDrive.h"

// Wine shows the machine's root as drive Z:.
inline std::filesystem::path Native(const platform::testing::FixtureDrive& drive,
                                    const std::string& relative = "") {
  std::string path = drive.nativeRoot() + (relative.empty() ? "" : "/" + relative);
#ifdef _WIN32
  for (char& c : path)
    if (c == '/') c = '\\';
  path = "Z:" + path;
#endif
  return std::filesystem::path(path);
}
