/*
 * Picks the folder the images are read from and explains that choice in one line.
 * whyNotImageFolder judges one folder: it must exist, be a directory, hold each name of
 * kImageFiles as a regular file, and then pass the optional check image by image. searchDataDir
 * runs it over up to three candidates in order, stops at the first with an empty reason and
 * records every folder tried. The describe functions turn that record into messages.
 */
#include "orvane/assets/data_dir.h"

#include <filesystem>
#include <system_error>

// Set by the build from its install directories; this is GNU's default layout.
#ifndef ORVANE_INSTALLED_DATA
#define ORVANE_INSTALLED_DATA "../share/orvane/Data"
#endif

namespace orvane {

namespace {

// searchDataDir sets TriedFolder::unusable by finding this text in a reason, so it both builds and
// marks that case.
constexpr char kUnusable[] = ", but it cannot be read: ";

// The first image of `dir` that fails `check`, as whyNotImageFolder says it; empty if none.
std::string firstUnusableImage(const std::string& dir, const ImageCheck& check) {
  // With no check, a folder holding all six files is taken as it is.
  if (!check) return {};
  for (const char* name : kImageFiles) {
    std::string why = check((std::filesystem::path(dir) / name).string());
    if (!why.empty()) return std::string("has ") + name + kUnusable + why;
  }
  return {};
}

}  // namespace

std::string whyNotImageFolder(const std::string& dir, const ImageCheck& check) {
  namespace fs = std::filesystem;
  std::error_code error;
  // With an error_code, a path that cannot be examined gives no exception and ends up as "is
  // missing".
  const fs::file_status status = fs::status(dir, error);
  if (!fs::exists(status)) return "is missing";
  if (!fs::is_directory(status)) return "is not a folder";
  for (const char* name : kImageFiles) {
    // Followed through links.
    if (!fs::is_regular_file(fs::path(dir) / name, error)) return std::string("has no ") + name;
  }
  // Files are checked only once all are present, so "has no" is reported before "cannot be read".
  return firstUnusableImage(dir, check);
}

DataDirSearch searchDataDir(const std::string& executableDir, const std::string& installedRelative,
                            const ImageCheck& check) {
  namespace fs = std::filesystem;
  DataDirSearch search;
  // Order is precedence: "/opt/bin" with "../share/orvane/Data" gives "Data", "/opt/bin/Data",
  // "/opt/share/orvane/Data".
  std::vector<std::string> candidates{"Data"};
  if (!executableDir.empty()) {
    const fs::path dir(executableDir);
    candidates.push_back((dir / "Data").lexically_normal().string());
    // Relative to the program, not to a fixed prefix: a copied or moved prefix keeps working.
    if (!installedRelative.empty())
      candidates.push_back((dir / installedRelative).lexically_normal().string());
  }
  std::string firstExisting;
  for (const std::string& candidate : candidates) {
    std::string why = whyNotImageFolder(candidate, check);
    const bool taken = why.empty();
    const bool unusable = why.find(kUnusable) != std::string::npos;
    std::error_code ignored;
    // The first folder that exists is kept even without its images, so the loader names the files
    // missing there.
    if (firstExisting.empty() && fs::is_directory(candidate, ignored)) firstExisting = candidate;
    search.tried.push_back({candidate, std::move(why), unusable});
    if (taken) {
      search.dir = candidate;
      search.found = true;
      return search;
    }
  }
  search.dir = firstExisting.empty() ? "Data" : firstExisting;
  return search;
}

DataDirSearch searchDataDir(const std::string& executableDir, const ImageCheck& check) {
  return searchDataDir(executableDir, ORVANE_INSTALLED_DATA, check);
}

std::string findDataDir(const std::string& executableDir) {
  return searchDataDir(executableDir).dir;
}

std::string realDirectoryOf(const std::string& executable) {
  namespace fs = std::filesystem;
  std::error_code error;
  // canonical resolves every symlink and fails on a path that does not exist, giving an empty
  // result.
  const fs::path real = fs::canonical(executable, error);
  if (error) return {};
  return real.parent_path().string();
}

// Without /proc this is empty, and searchDataDir then tries only "Data".
std::string realExecutableDir() { return realDirectoryOf("/proc/self/exe"); }

// Semicolons between the folders: a reader's reason may hold commas of its own.
std::string describeMissingData(const DataDirSearch& search) {
  std::string text = "no images found: ";
  for (std::size_t i = 0; i < search.tried.size(); ++i) {
    if (i > 0) text += "; ";
    text += search.tried[i].dir + " " + search.tried[i].why;
  }
  return text;
}

std::string describePassedOver(const DataDirSearch& search) {
  // A failed search is described by describeMissingData instead.
  if (!search.found) return {};
  std::string text;
  for (const TriedFolder& folder : search.tried) {
    if (folder.unusable) text += "; " + folder.dir + " " + folder.why;
  }
  // Each entry already begins with "; ", so the prefix joins directly.
  return text.empty() ? text : "images from " + search.dir + text;
}

}  // namespace orvane
