// Saving the window's picture as a PNG file under a name that says which system and when, never
// replacing a file. Pure C++ with the PNG writer: no window, no GL.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "orvane/image/png_file.h"

namespace orvane {

// orvane-KEY-YYYYMMDD-HHMMSS.png for attempt 1; attempt n >= 2 puts -n before .png.
std::string pictureFileName(int32_t key, const std::tm& localTime, int attempt);

// How many names savePicture tries before it gives up.
constexpr int kPictureNameAttempts = 1000;

struct SavedPicture {
  bool saved = false;
  std::string path;    // where it went, when saved
  std::string reason;  // why not, when not saved: the path tried and the system's reason
};

// Writes `image` into `folder` ("" for the current folder, else ending in '/') under the first
// free name. An existing file is never touched.
SavedPicture savePicture(const PixelImage& image, const std::string& folder, int32_t key,
                         const std::tm& localTime);

}  // namespace orvane
