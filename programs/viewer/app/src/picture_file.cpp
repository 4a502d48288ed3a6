/*
 * Builds picture file names from key and local time, and writes a PNG under the first free one.
 * `savePicture` tries attempts 1 to `kPictureNameAttempts`: an existing file moves on to the next
 * suffix, and any other failure stops with the path and reason.
 */
#include "app/picture_file.h"

#include <cstdio>

namespace orvane {

std::string pictureFileName(int32_t key, const std::tm& localTime, int attempt) {
  char name[96];
  char suffix[16] = "";
  // Attempt 1 has no suffix, attempt 2 adds "-2" before ".png", and so on.
  if (attempt >= 2) std::snprintf(suffix, sizeof suffix, "-%d", attempt);
  std::snprintf(name, sizeof name, "orvane-%ld-%04d%02d%02d-%02d%02d%02d%s.png",
                static_cast<long>(key), localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec, suffix);
  return name;
}

SavedPicture savePicture(const PixelImage& image, const std::string& folder, int32_t key,
                         const std::tm& localTime) {
  SavedPicture result;
  for (int attempt = 1; attempt <= kPictureNameAttempts; ++attempt) {
    const std::string path = folder + pictureFileName(key, localTime, attempt);
    std::string reason;
    switch (writePngFile(path, image, Replace::Never, &reason)) {
      case PngWrite::Written:
        result.saved = true;
        result.path = path;
        return result;
      case PngWrite::Exists:
        continue;
      case PngWrite::Failed:
      case PngWrite::Terminal:
        result.reason = path + ": " + reason;
        return result;
    }
  }
  // Reached only when every attempt found its name already taken.
  result.reason = "every name up to " + folder +
                  pictureFileName(key, localTime, kPictureNameAttempts) + " is taken.";
  return result;
}

}  // namespace orvane
