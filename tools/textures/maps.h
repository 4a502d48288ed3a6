// The six surface maps of the scene, painted from noise sampled on the unit sphere, and the 24-bit
// BMP encoding they are stored in. Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvane/assets/image_files.h"

namespace orvane::textures {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Rows bottom first: row 0 is the south pole (t = 0), column 0 is s = 0, the +x side of the sphere.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // width * height

  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image makeSunMap(int width, int height);
Image makeEarthMap(int width, int height);
Image makeCloudMap(int width, int height);  // white clouds on black: the additive pass
Image makeCloudMaskMap(int width,
                       int height);  // the same clouds black on white: the multiplying pass
Image makeJupiterMap(int width, int height);
Image makeVenusMap(int width, int height);

// The image as a BMP file (the image library's BMP writer).
std::vector<std::uint8_t> encodeBmp(const Image& image);

// The painter of each file of kImageFiles (assets/image_files.h), in that order.
using MapPainter = Image (*)(int width, int height);
extern const std::array<MapPainter, kImageFiles.size()> kMapPainters;

// Writes every map at width x height into `directory` (created when missing). False, with a message
// on stderr naming the file, when one cannot be written.
bool writeMaps(const std::string& directory, int width, int height);

}  // namespace orvane::textures
