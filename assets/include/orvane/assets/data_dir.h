// Where the scene's images are read from: the working directory's Data folder, the one beside
// the program (the build folder), or the installed share/orvane/Data of the program's prefix.
// A folder counts only when it holds every image, so a stray empty Data cannot hide the real one.
// Standard library only; no SDL, and it never prints: callers show describeMissingData.
#pragma once

#include <string>
#include <vector>

#include "orvane/assets/image_files.h"

namespace orvane {

struct TriedFolder {
  std::string dir;  // as shown to the user
  std::string why;  // why it was passed over ("is missing", "has no sunmap.bmp"); empty: taken
};

struct DataDirSearch {
  // The folder to read the images from. When no folder holds them all: the first folder that
  // exists, so that the loader names the files it misses there, or "Data" when none exists.
  std::string dir;
  bool found = false;              // a folder holding every image of kImageFiles was found
  std::vector<TriedFolder> tried;  // every folder looked at, in order
};

// The first folder holding every image, of: "Data" (relative to the working directory),
// <executableDir>/Data, <executableDir>/<installedRelative>. `executableDir` should be the
// program's real folder (see realExecutableDir) so that a symlinked program finds its own prefix;
// empty skips the two folders beside it.
DataDirSearch searchDataDir(const std::string& executableDir, const std::string& installedRelative);
// The same with the installed layout this program was built for (normally ../share/orvane/Data).
DataDirSearch searchDataDir(const std::string& executableDir);
// Just the folder of searchDataDir(executableDir).
std::string findDataDir(const std::string& executableDir);

// Why `dir` cannot serve as the image folder ("is missing", "is not a folder", "has no
// sunmap.bmp"); empty when it holds every image.
std::string whyNotImageFolder(const std::string& dir);

// The folder holding the file `executable` after every symlink on the way is resolved; empty
// when it cannot be resolved.
std::string realDirectoryOf(const std::string& executable);

// The running program's real folder, from /proc/self/exe; empty where that is unavailable.
std::string realExecutableDir();

// "no images found: Data has no sunmap.bmp, /opt/bin/Data is missing" for an unsuccessful
// search: each folder with the reason it was passed over.
std::string describeMissingData(const DataDirSearch& search);

}  // namespace orvane
