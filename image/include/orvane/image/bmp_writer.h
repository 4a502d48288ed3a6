// The one BMP writer: uncompressed 24-bit files of the kind the reader (bmp_reader.h) takes,
// written by the painter of the surface images and by the tests' fixtures. Pure C++, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

// The 14-byte file header and the 40-byte information header: where the pixels start.
constexpr std::size_t kBmpHeaderBytes = 14 + 40;

// Bytes of one stored row: 3 x width rounded up to a multiple of 4.
std::size_t bmpRowBytes(int width);

// A whole file: the two headers (72 dots per inch, no colour table), then the rows bottom first,
// each padded with zeros to a multiple of 4 bytes, pixels blue-green-red.
// `rgb`: width x height pixels (both > 0), red, green, blue, bottom row first, rows unpadded.
std::vector<std::uint8_t> encodeBmp(int width, int height, const std::uint8_t* rgb);

}  // namespace orvane
