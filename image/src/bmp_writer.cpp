/*
 * Encodes a tightly packed RGB buffer as a 24-bit BMP held in memory. Header fields are written
 * little-endian into a zero-filled vector, then each row is copied with its channels reversed into
 * rows padded to four bytes. The buffer's first row becomes the picture's bottom row.
 */
#include "orvane/image/bmp_writer.h"

namespace orvane {
namespace {

void putLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// Rounds 3 bytes a pixel up to a multiple of 4: width 5 gives 15 + 3 = 18, which the mask brings
// down to 16.
std::size_t bmpRowBytes(int width) {
  return (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

std::vector<std::uint8_t> encodeBmp(int width, int height, const std::uint8_t* rgb) {
  const std::size_t rowBytes = bmpRowBytes(width);
  const std::size_t imageSize = rowBytes * static_cast<std::size_t>(height);
  // Zero-filled, so row padding and the header fields never written stay 0.
  std::vector<std::uint8_t> out(kBmpHeaderBytes + imageSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  putLe(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  putLe(out, 10, kBmpHeaderBytes, 4);  // pixel data right behind the headers
  putLe(out, 14, 40, 4);
  putLe(out, 18, static_cast<std::uint32_t>(width), 4);
  putLe(out, 22, static_cast<std::uint32_t>(height), 4);  // positive: bottom row first
  putLe(out, 26, 1, 2);                                   // planes
  putLe(out, 28, 24, 2);                                  // bits per pixel
  putLe(out, 34, static_cast<std::uint32_t>(imageSize), 4);
  putLe(out, 38, 2835, 4);  // 72 dots per inch, in pixels per metre
  putLe(out, 42, 2835, 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.data() + kBmpHeaderBytes + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* from = rgb + static_cast<std::size_t>(y) * 3 * width;
    for (int x = 0; x < width; ++x, from += 3) {
      // BMP keeps each pixel as blue, green, red.
      row[3 * x + 0] = from[2];
      row[3 * x + 1] = from[1];
      row[3 * x + 2] = from[0];
    }
  }
  return out;
}

}  // namespace orvane
