// Where the scene's images are read from: the working directory's Data folder, the one beside
// the program (the build folder), or the installed share/orvane/Data of the program's prefix.
// A folder counts only when it holds every image, and, given a check, every image passes it (the
// programs check that each decodes), so neither a stray empty Data nor one of junk files named
// as the images can hide the real ones.
// Standard library only; no SDL, and it never prints: callers show describeMissingData and
// describePassedOver.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orvane/assets/image_files.h"

namespace orvane {

// Why the image file at `path` cannot be drawn with ("not a BMP file ..."); empty when it can.
using ImageCheck = std::function<std::string(const std::string& path)>;

struct TriedFolder {
  std::string dir;  // as shown to the user
  std::string why;  // why it was passed over ("is missing", "has no sunmap.bmp"); empty: taken
  bool unusable = false;  // it holds every image, but one of them failed the check
};

struct DataDirSearch {
  // The folder to read the images from. When no folder holds them all: the first folder that
  // exists, so that the loader names the files it misses there, or "Data" when none exists.
  std::string dir;
  bool found = false;              // a folder holding every image of kImageFiles was found
  std::vector<TriedFolder> tried;  // every folder looked at, in order
};

// The first folder holding every image (each passing `check`, when given), of: "Data" (relative
// to the working directory), <executableDir>/Data, <executableDir>/<installedRelative>.
// `executableDir` should be the program's real folder (see realExecutableDir) so that a symlinked
// program finds its own prefix; empty skips the two folders beside it.
DataDirSearch searchDataDir(const std::string& executableDir, const std::string& installedRelative,
                            const ImageCheck& check = {});
// The same with the installed layout this program was built for (normally ../share/orvane/Data).
DataDirSearch searchDataDir(const std::string& executableDir, const ImageCheck& check = {});
// Just the folder of searchDataDir(executableDir).
std::string findDataDir(const std::string& executableDir);

// Why `dir` cannot serve as the image folder ("is missing", "is not a folder", "has no
// sunmap.bmp", "has sunmap.bmp, but it cannot be read: ..." for the first image failing
// `check`); empty when it holds every image.
std::string whyNotImageFolder(const std::string& dir, const ImageCheck& check = {});

// The folder holding the file `executable` after every symlink on the way is resolved; empty
// when it cannot be resolved.
std::string realDirectoryOf(const std::string& executable);

// The running program's real folder, from /proc/self/exe; empty where that is unavailable.
std::string realExecutableDir();

// "no images found: Data has no sunmap.bmp; /opt/bin/Data is missing" for an unsuccessful
// search: each folder with the reason it was passed over, in one line.
std::string describeMissingData(const DataDirSearch& search);

// For a successful search that passed over a folder holding every image because one failed the
// check: "images from /usr/share/orvane/Data; Data has sunmap.bmp, but it cannot be read: ...".
// Empty otherwise: a missing or empty folder on the way is no news.
std::string describePassedOver(const DataDirSearch& search);

}  // namespace orvane
