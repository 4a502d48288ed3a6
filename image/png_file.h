// Writes and reads PNG files of 8-bit RGB or RGBA pixels through libpng. Pure C++ with libpng: no
// GL, no SDL, so it runs under the sanitizers with the rest of the image code.
// A write goes to a temporary file beside the target and is renamed into place, so a failure
// (read-only folder, full disk) never leaves a partial file under the target's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

struct PixelImage {
  int width = 0;
  int height = 0;
  int channels = 3;  // 3 (RGB) or 4 (RGBA)
  // Rows bottom first, as glReadPixels returns them, tightly packed (no row padding).
  std::vector<std::uint8_t> pixels;
};

enum class PngWrite {
  Written,  // the file is complete under its name
  Exists,   // refused: the name is taken and replacing was not allowed; nothing written
  Failed,   // nothing left behind; `reason` says why
};

// Writes `image` to `path`. With replaceExisting false an existing file is never touched, even
// when another program creates it while this one writes (the final step is an atomic link).
// On Failed, `reason` (when given) holds a sentence for the user without the path.
PngWrite writePngFile(const std::string& path, const PixelImage& image, bool replaceExisting,
                      std::string* reason = nullptr);

// Reads an 8-bit RGB or RGBA PNG into `image` (rows bottom first). False with a reason otherwise.
bool readPngFile(const std::string& path, PixelImage& image, std::string* reason = nullptr);

}  // namespace orvane
