// Writes and reads PNG files of 8-bit RGB or RGBA pixels through libpng. Pure C++ with libpng: no
// GL, no SDL, so it runs under the sanitizers with the rest of the image code.
// Files are written through the shared output writer (output/output_file.h), which decides how a
// name is put in place: a failure (read-only folder, full disk) never leaves a partial file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/output/output_file.h"

namespace orvane {

struct PixelImage {
  int width = 0;
  int height = 0;
  int channels = 3;  // 3 (RGB) or 4 (RGBA)
  // Rows bottom first, as glReadPixels returns them, tightly packed (no row padding).
  std::vector<std::uint8_t> pixels;
};

using PngWrite = WriteStatus;

// The PNG file's bytes for `image`, written into `out`; false with a reason when the picture
// cannot be encoded (a failed write is the stream's to report).
bool writePng(OutputStream& out, const PixelImage& image, std::string* reason = nullptr);

// Writes `image` to `path` ("-" for standard output) with writeOutputFile. With Replace::Never an
// existing file is never touched, even when another program creates it meanwhile.
// On Failed or Terminal, `reason` (when given) holds the reason without the path. `stop` ends a
// wait for a reader, as writeOutputFile's does.
PngWrite writePngFile(const std::string& path, const PixelImage& image, Replace replace,
                      std::string* reason = nullptr, const std::atomic<bool>* stop = nullptr);

// Reads an 8-bit RGB or RGBA PNG into `image` (rows bottom first). False with a reason otherwise.
bool readPngFile(const std::string& path, PixelImage& image, std::string* reason = nullptr);

}  // namespace orvane
