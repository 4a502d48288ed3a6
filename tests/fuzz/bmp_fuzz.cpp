// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must be self-consistent; anything
// else must be refused, leaving the object empty. ASan and UBSan watch every access.
#include <cstddef>
#include <cstdint>

#include "orvane/image/bmp_reader.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One object loaded again in place, as the texture loader uses it.
  static orvane::BitmapImage image;
  if (image.loadFromMemory(data, size, "fuzz input") != 0) {
    require(image.loaded == 0 && image.getPixels() == nullptr && !image.error().empty());
    return 0;
  }
  const int width = image.getWidth();
  const int rows = image.getHeight();
  require(image.loaded == 1 && width >= 1 && width <= 16384 && rows >= 1 && rows <= 16384);
  require(image.pixels.size() == image.rowStride() * static_cast<std::size_t>(rows));
  require(image.colorTable.size() == std::size_t{4} * image.colorsUsed);
  // Touch every byte handed out; the row padding must be zero, not leftovers.
  const std::size_t used = std::size_t{3} * static_cast<std::size_t>(width);
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* p = image.getPixels() + image.rowStride() * static_cast<std::size_t>(row);
    for (std::size_t i = used; i < image.rowStride(); ++i) require(p[i] == 0);
  }
  return 0;
}
