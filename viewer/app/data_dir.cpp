/*
 * Returns "Data" when the working directory has that folder, otherwise the Data folder beside the
 * executable if present, else "Data".
 */
#include "app/data_dir.h"

#include <filesystem>
#include <system_error>

namespace orvane {

std::string findDataDir(const std::string& executableDir) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::is_directory("Data", ignored)) return "Data";
  if (!executableDir.empty()) {
    fs::path beside = fs::path(executableDir) / "Data";
    if (fs::is_directory(beside, ignored)) return beside.string();
  }
  return "Data";
}

}  // namespace orvane
