// BMP files for tests and fuzzer seeds: the image library's writer, reshaped into the variations
// real files show (header versions, top-down rows, colour tables, gaps, trailing bytes);
// `poke16`/`poke32` then corrupt single fields. Header-only, on orvane_image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvane/image/bmp_writer.h"

namespace orvane::test_support {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A colour that differs in every channel between neighbouring pixels and rows, so that swapped
// channels, flipped rows or shifted padding all show.
inline Rgb patternColour(int x, int y) {
  return {static_cast<std::uint8_t>(10 + 40 * x + y), static_cast<std::uint8_t>(100 + 30 * y),
          static_cast<std::uint8_t>(200 - 20 * x - 3 * y)};
}

struct BmpLayout {
  int width = 2;
  int height = 2;                               // negative: rows are written top row first
  Rgb (*colour)(int x, int y) = patternColour;  // y counted from the bottom row
  std::uint32_t headerSize = 40;
  std::uint32_t colorsUsed = 0;      // table entries are {i, i+1, i+2, 0xA0+i}
  std::uint32_t gap = 0;             // unused bytes between the colour table and the pixels
  bool imageSizeZero = false;        // store 0 instead of the pixel data size
  std::uint32_t imageSizeExtra = 0;  // claim this many bytes more than the rows take
  std::uint32_t trailing = 0;        // bytes after the pixel data
  std::uint8_t filler = 0xEE;        // row padding, gap and trailing bytes
};

inline void poke16(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  f.at(at) = static_cast<std::uint8_t>(v);
  f.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

inline void poke32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  poke16(f, at, v & 0xFFFF);
  poke16(f, at + 2, v >> 16);
}

using orvane::bmpRowBytes;

// A plain file from the image library's BMP writer, then reshaped into the layout's variations.
inline std::vector<std::uint8_t> writeBmp(const BmpLayout& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(s.width) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const Rgb c = s.colour(x, y);
      std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * s.width + x);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  const std::vector<std::uint8_t> plain = orvane::encodeBmp(s.width, rows, rgb.data());

  const std::size_t rowBytes = bmpRowBytes(s.width);
  const std::size_t pixelBytes = rowBytes * rows;
  const std::size_t tableOffset = 14 + s.headerSize;
  const std::size_t dataOffset = tableOffset + 4 * std::size_t{s.colorsUsed} + s.gap;
  const std::size_t total = dataOffset + pixelBytes + s.trailing;

  std::vector<std::uint8_t> f(total, s.filler);
  for (std::size_t i = 14; i < tableOffset; ++i) f[i] = 0;  // later header versions: zeros
  // A header shorter than 40 bytes is still written whole: the table and pixels then overlap it.
  if (f.size() < orvane::kBmpHeaderBytes) throw std::out_of_range("layout shorter than a header");
  std::copy(plain.begin(), plain.begin() + orvane::kBmpHeaderBytes, f.begin());
  poke32(f, 2, static_cast<std::uint32_t>(total));
  poke32(f, 10, static_cast<std::uint32_t>(dataOffset));
  poke32(f, 14, s.headerSize);
  poke32(f, 22, static_cast<std::uint32_t>(s.height));
  poke32(f, 34, s.imageSizeZero ? 0 : static_cast<std::uint32_t>(pixelBytes + s.imageSizeExtra));
  poke32(f, 46, s.colorsUsed);
  for (std::uint32_t i = 0; i < s.colorsUsed; ++i) {
    const std::size_t at = tableOffset + 4 * i;
    f[at] = static_cast<std::uint8_t>(i);
    f[at + 1] = static_cast<std::uint8_t>(i + 1);
    f[at + 2] = static_cast<std::uint8_t>(i + 2);
    f[at + 3] = static_cast<std::uint8_t>(0xA0 + i);
  }
  // The rows' pixels, bottom first or top first; their padding keeps the filler.
  for (int y = 0; y < rows; ++y) {
    const int fileRow = s.height < 0 ? rows - 1 - y : y;
    const auto from = plain.begin() + orvane::kBmpHeaderBytes + y * rowBytes;
    std::copy(from, from + 3 * s.width, f.begin() + dataOffset + fileRow * rowBytes);
  }
  return f;
}

// The pixels a loader should hand out for `s`: RGB, bottom row first, rows padded with zeros.
inline std::vector<std::uint8_t> expectedRgb(const BmpLayout& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  const std::size_t rowBytes = bmpRowBytes(s.width);
  std::vector<std::uint8_t> out(rowBytes * rows, 0);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const Rgb c = s.colour(x, y);
      std::uint8_t* p = out.data() + y * rowBytes + 3 * x;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return out;
}

}  // namespace orvane::test_support
