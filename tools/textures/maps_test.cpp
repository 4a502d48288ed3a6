// The surface maps: wrapped without seam or pole pinch, reproducible, each recognisably what it is
// meant to be, and stored as 24-bit BMP files the viewer can read.
#include "maps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using orvane::textures::Image;
using orvane::textures::Rgb;

constexpr int kW = 128;
constexpr int kH = 64;

struct Maker {
  const char* name;
  Image (*make)(int, int);
};

const Maker kMakers[] = {
    {"sun", orvane::textures::makeSunMap},
    {"earth", orvane::textures::makeEarthMap},
    {"clouds", orvane::textures::makeCloudMap},
    {"cloud mask", orvane::textures::makeCloudMaskMap},
    {"jupiter", orvane::textures::makeJupiterMap},
    {"venus", orvane::textures::makeVenusMap},
};

double difference(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Mean difference between texel (x, y) and texel (x + 1 wrapped, y) over the given rows.
double neighbourDifference(const Image& image, int x, int rowFrom, int rowTo) {
  double sum = 0;
  for (int y = rowFrom; y < rowTo; ++y)
    sum += difference(image.at(x, y), image.at((x + 1) % image.width, y));
  return sum / (rowTo - rowFrom);
}

double luminance(Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

TEST(SurfaceMaps, WrapAroundTheSphereWithoutSeamOrPinchedPoles) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.name);
    // Wide enough that neighbouring texels are alike even in the finest-grained map.
    const Image image = m.make(4 * kW, 4 * kH);
    const int w = image.width, h = image.height;

    // Across s = 1/0 the texels are as alike as any two neighbouring columns.
    double typical = 0;
    for (int x = 0; x + 1 < w; ++x) typical += neighbourDifference(image, x, 0, h);
    typical /= w - 1;
    const double seam = neighbourDifference(image, w - 1, 0, h);
    EXPECT_LE(seam, 1.5 * typical + 1.0);

    // A row next to a pole is a tiny circle on the sphere: its texels barely differ, unlike the
    // texels of the equator.
    double equator = 0, south = 0, north = 0;
    for (int x = 0; x < w; ++x) {
      equator += neighbourDifference(image, x, h / 2, h / 2 + 1) / w;
      south += neighbourDifference(image, x, 0, 1) / w;
      north += neighbourDifference(image, x, h - 1, h) / w;
    }
    EXPECT_LE(south, 0.25 * equator + 1.0);
    EXPECT_LE(north, 0.25 * equator + 1.0);
  }
}

TEST(SurfaceMaps, AreTheSameOnEveryRun) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.make(kW, kH).pixels == m.make(kW, kH).pixels);
  }
}

TEST(SurfaceMaps, CloudMaskIsTheCloudMapInverted) {
  const Image clouds = orvane::textures::makeCloudMap(kW, kH);
  const Image mask = orvane::textures::makeCloudMaskMap(kW, kH);
  int cloudy = 0;
  for (size_t i = 0; i < clouds.pixels.size(); ++i) {
    const Rgb c = clouds.pixels[i];
    ASSERT_TRUE(c.r == c.g && c.g == c.b) << "clouds are grey, the cloud pass tints them";
    ASSERT_EQ(255 - c.r, mask.pixels[i].r);
    ASSERT_TRUE(mask.pixels[i].r == mask.pixels[i].g && mask.pixels[i].g == mask.pixels[i].b);
    cloudy += c.r > 128;
  }
  // Broken cover: the surface shows through most of it.
  const double cover = static_cast<double>(cloudy) / clouds.pixels.size();
  EXPECT_GT(cover, 0.1);
  EXPECT_LT(cover, 0.6);
}

TEST(SurfaceMaps, LookLikeWhatTheyDepict) {
  const Image sun = orvane::textures::makeSunMap(kW, kH);
  double r = 0, g = 0, b = 0, darkest = 255;
  for (const Rgb& c : sun.pixels) {
    r += c.r, g += c.g, b += c.b;
    darkest = std::min(darkest, luminance(c));
  }
  const double n = static_cast<double>(sun.pixels.size());
  EXPECT_GT(b / n, 150) << "near white, so that the star colour shows";
  EXPECT_TRUE(r >= g && g >= b) << "a yellow cast";
  EXPECT_LT(darkest, 0.9 * (0.3 * r + 0.59 * g + 0.11 * b) / n)
      << "a granulated, not a flat surface";

  // Earth: mostly ocean, land near the equator, ice at both poles.
  const Image earth = orvane::textures::makeEarthMap(kW, kH);
  int sea = 0, equatorLand = 0, polarIce = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Rgb c = earth.at(x, y);
      const bool water = c.b > c.r + 40 && c.b > c.g;
      const bool ice = c.r > 200 && c.g > 200 && c.b > 200;
      sea += water;
      if (std::abs(y - kH / 2) < kH / 8) equatorLand += !water && !ice;
      if (y < 2 || y >= kH - 2) polarIce += ice;
    }
  }
  EXPECT_GT(sea, 0.5 * kW * kH);
  EXPECT_LT(sea, 0.85 * kW * kH);
  EXPECT_GT(equatorLand, 0.1 * kW * kH / 4);
  EXPECT_GT(polarIce, 0.9 * 4 * kW);

  // Gas giant: colour changes far more from one latitude to the next than along one latitude.
  const Image jupiter = orvane::textures::makeJupiterMap(kW, kH);
  double across = 0, along = 0;
  for (int y = 0; y + 1 < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      across += difference(jupiter.at(x, y), jupiter.at(x, y + 1));
      along += difference(jupiter.at(x, y), jupiter.at((x + 1) % kW, y));
    }
  }
  EXPECT_GT(across, 2.0 * along);

  // Venus: yellowish, neither dark nor flat.
  const Image venus = orvane::textures::makeVenusMap(kW, kH);
  r = g = b = 0;
  double lo = 255, hi = 0;
  for (const Rgb& c : venus.pixels) {
    r += c.r, g += c.g, b += c.b;
    lo = std::min(lo, luminance(c));
    hi = std::max(hi, luminance(c));
  }
  EXPECT_GT(r, g);
  EXPECT_GT(g, 1.2 * b);
  EXPECT_GT(g / n, 120);
  EXPECT_GT(hi - lo, 60);
}

std::uint32_t le(const std::vector<std::uint8_t>& bytes, size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes[at + i];
  return v;
}

TEST(BmpEncoding, WritesA24BitBottomUpFileWithPaddedBgrRows) {
  Image image(3, 2);  // rows of 9 bytes, padded to 12
  image.at(0, 0) = {255, 0, 0};
  image.at(1, 0) = {0, 255, 0};
  image.at(2, 0) = {0, 0, 255};
  image.at(0, 1) = {1, 2, 3};
  image.at(2, 1) = {250, 251, 252};
  const std::vector<std::uint8_t> bmp = orvane::textures::encodeBmp(image);

  ASSERT_EQ(54u + 2 * 12, bmp.size());
  EXPECT_EQ('B', bmp[0]);
  EXPECT_EQ('M', bmp[1]);
  struct Field {
    const char* name;
    size_t offset;
    int width;
    std::uint32_t expected;
  };
  const Field fields[] = {
      {"file size", 2, 4, 78},    {"reserved", 6, 4, 0},      {"data offset", 10, 4, 54},
      {"header size", 14, 4, 40}, {"width", 18, 4, 3},        {"height", 22, 4, 2},
      {"planes", 26, 2, 1},       {"bits", 28, 2, 24},        {"compression", 30, 4, 0},
      {"image size", 34, 4, 24},  {"colours used", 46, 4, 0}, {"important colours", 50, 4, 0},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.expected, le(bmp, f.offset, f.width));
  }
  const std::vector<std::uint8_t> rows(bmp.begin() + 54, bmp.end());
  const std::vector<std::uint8_t> expected = {
      0, 0, 255, 0, 255, 0, 255, 0,   0,   0, 0, 0,  // bottom row: red, green, blue as B, G, R
      3, 2, 1,   0, 0,   0, 252, 251, 250, 0, 0, 0,  // top row
  };
  EXPECT_EQ(expected, rows);
}

// The build lists the files it expects the painter to make; a name added or renamed on one side
// only would leave the build waiting for a file never written, or an image never rebuilt.
TEST(MapFiles, TheBuildExpectsTheFilesTheProgramsRead) {
  std::string joined;
  for (const char* name : orvane::kImageFiles)
    joined += (joined.empty() ? "" : ",") + std::string(name);
  EXPECT_EQ(ORVANE_BUILD_MAP_FILES, joined);
}

TEST(MapFiles, AreWrittenUnderTheNamesTheProgramsRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orvane-maps-" + std::to_string(getpid())) / "Data";
  ASSERT_TRUE(orvane::textures::writeMaps(dir.string(), 64, 32));
  for (const char* name : orvane::kImageFiles) {
    SCOPED_TRACE(name);
    std::ifstream in(dir / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(54u + 64 * 3 * 32, bytes.size());
    EXPECT_EQ(64u, le(bytes, 18, 4));
    EXPECT_EQ(32u, le(bytes, 22, 4));
  }

  // A folder that cannot be made (a file stands in its way) fails with a message, not silently.
  const std::filesystem::path blocked = dir / "sunmap.bmp" / "Data";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(orvane::textures::writeMaps(blocked.string(), 8, 4));
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find(blocked.string()));
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
