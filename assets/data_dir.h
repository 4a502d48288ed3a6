// Where the viewer's images are read from: the working directory's Data folder, the one beside
// the program (the build folder), or the installed share/orvane/Data of the program's prefix.
// Standard library only; no SDL, so the lookup is tested without a window.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct DataDirSearch {
  std::string dir;                 // the folder to read the images from
  bool found = false;              // false: none of `tried` exists, and `dir` is "Data"
  std::vector<std::string> tried;  // every folder looked at, in order, as shown to the user
};

// The first existing folder of: "Data" (relative to the working directory), <executableDir>/Data,
// <executableDir>/<installedRelative>. When none exists, "Data" again, so that the missing-image
// messages name the path of the classic layout. `executableDir` should be the program's real
// folder (see realExecutableDir) so that a symlinked program finds its own prefix; empty skips the
// two folders beside it.
DataDirSearch searchDataDir(const std::string& executableDir, const std::string& installedRelative);
// The same with the installed layout this program was built for (normally ../share/orvane/Data).
DataDirSearch searchDataDir(const std::string& executableDir);
// Just the folder of searchDataDir(executableDir).
std::string findDataDir(const std::string& executableDir);

// The folder holding the file `executable` after every symlink on the way is resolved; empty
// when it cannot be resolved.
std::string realDirectoryOf(const std::string& executable);

// The running program's real folder, from /proc/self/exe; empty where that is unavailable.
std::string realExecutableDir();

// "no images found: none of these folders exists: A, B, C" for an unsuccessful search.
std::string describeMissingData(const DataDirSearch& search);

}  // namespace orvane
