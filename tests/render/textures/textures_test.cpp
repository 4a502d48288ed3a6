// The texture triples on an offscreen context: colours and row order as uploaded, the three
// filters and the mipmap chain, skipped files, the size decisions, and that the names are deleted.
#include "orvane/render/textures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "orvane/assets/image_files.h"
#include "bmp_variants.h"
#include "files.h"
#include "offscreen_gl.h"
#include "temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::BmpLayout;
using test_support::Rgb;
using Bytes = std::vector<std::uint8_t>;

// Every image the set loads, one file each; FailsWhenNoFileLoads expects one problem per entry,
// six in all.
constexpr TextureImage kAll[] = {
    TextureImage::Sun,   TextureImage::EarthCloud, TextureImage::EarthCloudMask,
    TextureImage::Earth, TextureImage::Jupiter,    TextureImage::Venus};

// Red and blue differ, so a texture uploaded in the file's blue-green-red order without swapping
// comes out red.
Rgb pureBlue(int, int) { return {0, 0, 255}; }
// One flat colour: scaling to a power of two cannot change it, so scaled levels compare with a
// plain 4 x 4 image of the same colour.
Rgb rust(int, int) { return {200, 100, 50}; }

// A negative height asks writeBmp for rows stored top-down in the file; the colour defaults to the
// helper's pattern.
BmpLayout sized(int w, int h, Rgb (*colour)(int, int) = test_support::patternColour) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  s.colour = colour;
  return s;
}

struct Level {
  int width = 0;
  int height = 0;
  Bytes rgb;  // rows packed without padding, row 0 (t = 0) first
};

// Reads one mip level back as packed RGB. A level that does not exist reports width 0, so nothing
// is read; pack alignment 1 is needed because rows of width x 3 bytes, 9 for width 3, are not
// multiples of 4, and it is set back to 4 afterwards.
Level readLevel(GLuint name, int level) {
  Level out;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &out.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &out.height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  if (!out.rgb.empty()) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, out.rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
  }
  // Unbinding leaves no texture bound by the test itself.
  glBindTexture(GL_TEXTURE_2D, 0);
  return out;
}

// The expected upload: |height| rows of width pixels, row y built from colour(x, y), so a
// bottom-up and a top-down file of the same layout expect the same bytes.
Bytes packed(const BmpLayout& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  Bytes out;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const Rgb c = s.colour(x, y);
      out.insert(out.end(), {c.r, c.g, c.b});
    }
  }
  return out;
}

GLint texParameter(GLuint name, GLenum parameter) {
  GLint value = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
  glBindTexture(GL_TEXTURE_2D, 0);
  return value;
}

// Each test gets its own 16 x 16 offscreen context and a fresh temporary folder for the six files.
class TextureSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
  }

  void write(TextureImage image, const Bytes& bytes) {
    ASSERT_TRUE(test_support::writeFile(path(image), bytes));
  }
  void writeAll(const BmpLayout& layout) {
    for (TextureImage image : kAll) write(image, test_support::writeBmp(layout));
  }
  std::string path(TextureImage image) const {
    // kImageFiles is indexed by the enum's value.
    return (dir_ / kImageFiles[static_cast<std::size_t>(image)]).string();
  }

  test_support::OffscreenGl gl_{16, 16};
  test_support::TempDir temp_{"orvane-textures"};
  // Declared after temp_, so the folder exists when its path is taken; members initialise in
  // declaration order.
  const fs::path dir_ = temp_.path();
};

TEST_F(TextureSetTest, UploadsRgbWithTheBottomRowAsRowZero) {
  const BmpLayout blue = sized(4, 4, pureBlue);
  const BmpLayout pattern = sized(2, -2);  // top-down in the file
  writeAll(blue);
  // All images are 4 x 4 blue except the sun, a 2 x 2 pattern stored top-down, so both file row
  // orders are checked.
  write(TextureImage::Sun, test_support::writeBmp(pattern));

  TextureSet set;
  ASSERT_TRUE(set.load(dir_.string()));
  // All three filtered names of an image hold the same level-0 pixels.
  for (int filter = 0; filter < 3; ++filter) {
    SCOPED_TRACE(filter);
    // Blue stays blue: the file's blue-green-red bytes are not handed over as red-green-blue.
    const Level venus = readLevel(set.name(TextureImage::Venus, filter), 0);
    EXPECT_EQ(venus.rgb, packed(blue));
    const Level sun = readLevel(set.name(TextureImage::Sun, filter), 0);
    ASSERT_EQ(sun.width, 2);
    ASSERT_EQ(sun.height, 2);
    EXPECT_EQ(sun.rgb, packed(pattern));
  }
}

TEST_F(TextureSetTest, MakesThreeFilteredNamesPerImageAndAFullMipmapChain) {
  writeAll(sized(8, 4));
  TextureSet set;
  ASSERT_TRUE(set.load(dir_.string()));
  // The first frame's text is drawn before anything is bound: it takes the last texture made.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // Venus with filter 2 is the last name made and stays bound after load.
  EXPECT_EQ(static_cast<GLuint>(bound), set.name(TextureImage::Venus, 2));

  std::vector<GLuint> seen;
  // Filter index 0 is nearest, 1 is linear and 2 is linear with nearest mipmap, in this order for
  // every image.
  const GLint filters[3][2] = {{GL_NEAREST, GL_NEAREST},
                               {GL_LINEAR, GL_LINEAR},
                               {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST}};  // {mag, min}
  for (TextureImage image : kAll) {
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(std::to_string(static_cast<int>(image)) + "/" + std::to_string(f));
      const GLuint name = set.name(image, f);
      ASSERT_NE(name, 0u);
      EXPECT_EQ(glIsTexture(name), GL_TRUE);
      seen.push_back(name);
      EXPECT_EQ(texParameter(name, GL_TEXTURE_MAG_FILTER), filters[f][0]);
      EXPECT_EQ(texParameter(name, GL_TEXTURE_MIN_FILTER), filters[f][1]);
    }
    // Only entry 2 has levels past 0: 8x4, 4x2, 2x1, 1x1.
    EXPECT_EQ(readLevel(set.name(image, 0), 1).width, 0);
    EXPECT_EQ(readLevel(set.name(image, 1), 1).width, 0);
    // Each level halves each side and stops at 1: 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    const int chain[4][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    for (int level = 0; level < 4; ++level) {
      const Level l = readLevel(set.name(image, 2), level);
      EXPECT_EQ(l.width, chain[level][0]) << "level " << level;
      EXPECT_EQ(l.height, chain[level][1]) << "level " << level;
    }
  }
  std::sort(seen.begin(), seen.end());
  // Eighteen names, six images times three filters, all distinct.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a name is used twice";
  // Filter indices outside 0..2 give name 0.
  EXPECT_EQ(set.name(TextureImage::Sun, 3), 0u);
  EXPECT_EQ(set.name(TextureImage::Sun, -1), 0u);
}

TEST_F(TextureSetTest, SkipsFailingFilesWithTheirMessageAndLoadsTheRest) {
  writeAll(sized(4, 4));
  // Earth is missing, and Jupiter's bits-per-pixel field, the 16-bit value at byte 28 of a BMP
  // file, is set to 32.
  fs::remove(path(TextureImage::Earth));
  Bytes deep = test_support::writeBmp(sized(4, 4));
  test_support::poke16(deep, 28, 32);
  write(TextureImage::Jupiter, deep);

  TextureSet set;
  std::vector<std::string> problems;
  ::testing::internal::CaptureStderr();
  // load still succeeds because four images load; problems go into the vector, one line each, and
  // nothing goes to stderr.
  EXPECT_TRUE(set.load(dir_.string(), &problems));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the program prints the problems";
  std::string err;
  for (const std::string& p : problems) err += p + "\n";
  EXPECT_NE(err.find(path(TextureImage::Earth) + ": cannot open"), std::string::npos) << err;
  EXPECT_NE(err.find(path(TextureImage::Jupiter) + ": 32 bits per pixel not supported"),
            std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  for (TextureImage image : kAll) {
    const bool failed = image == TextureImage::Earth || image == TextureImage::Jupiter;
    // A failed image has name 0 for every filter, and a loaded one has no name 0.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(set.name(image, f) == 0, failed);
  }
}

TEST_F(TextureSetTest, FailsWhenNoFileLoads) {
  // Five files are missing and the sun's is cut off after its two signature bytes.
  write(TextureImage::Sun, Bytes{'B', 'M'});
  TextureSet set;
  std::vector<std::string> problems;
  // With no image loaded, load returns false and all eighteen names stay 0.
  EXPECT_FALSE(set.load(dir_.string(), &problems));
  EXPECT_EQ(problems.size(), 6u);
  for (TextureImage image : kAll) {
    for (int f = 0; f < 3; ++f) EXPECT_EQ(set.name(image, f), 0u);
  }
}

TEST_F(TextureSetTest, ScalesToPowersOfTwoOnlyWhenTheContextNeedsIt) {
  const BmpLayout odd = sized(3, 5, rust);
  // A 3 x 5 image: without non-power-of-two support each side goes to its nearest power, 3 up to 4
  // on the tie between 2 and 4, and 5 down to 4.
  writeAll(odd);
  TextureLimits old;
  old.maxSize = 1024;
  old.nonPowerOfTwo = false;
  {
    TextureSet set;
    ASSERT_TRUE(set.load(dir_.string(), old));
    for (int f = 0; f < 3; ++f) {
      const Level l = readLevel(set.name(TextureImage::Jupiter, f), 0);
      EXPECT_EQ(l.width, 4);
      EXPECT_EQ(l.height, 4);
      EXPECT_EQ(l.rgb, packed(sized(4, 4, rust)));
    }
  }
  TextureLimits modern = old;
  modern.nonPowerOfTwo = true;
  TextureSet set;
  ASSERT_TRUE(set.load(dir_.string(), modern));
  // With support, the two filters without mipmaps keep the image at 3 x 5.
  for (int f = 0; f < 2; ++f) {
    const Level l = readLevel(set.name(TextureImage::Jupiter, f), 0);
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.height, 5);
    EXPECT_EQ(l.rgb, packed(odd));
  }
}

TEST_F(TextureSetTest, SkipsAnImageLargerThanTheLargestTexture) {
  writeAll(sized(4, 4));
  write(TextureImage::Sun, test_support::writeBmp(sized(8, 2)));
  TextureLimits small;
  // maxSize 4 with non-power-of-two allowed: the 8 x 2 sun cannot fit and is skipped with a
  // message naming both sizes, while the 4 x 4 images load.
  small.maxSize = 4;
  small.nonPowerOfTwo = true;

  TextureSet set;
  std::vector<std::string> problems;
  EXPECT_TRUE(set.load(dir_.string(), small, &problems));
  EXPECT_EQ(problems, std::vector<std::string>{
                          path(TextureImage::Sun) +
                          ": 8 x 2 pixels is larger than this display's largest texture (4)"});
  EXPECT_EQ(set.name(TextureImage::Sun, 0), 0u);
  EXPECT_NE(set.name(TextureImage::Venus, 2), 0u);
}

TEST_F(TextureSetTest, DeletesItsNamesOnReloadMoveAndDestruction) {
  writeAll(sized(2, 2));
  std::vector<GLuint> first;
  {
    TextureSet set;
    ASSERT_TRUE(set.load(dir_.string()));
    for (TextureImage image : kAll) {
      for (int f = 0; f < 3; ++f) first.push_back(set.name(image, f));
    }
    // Moving hands every name over and leaves the source holding 0.
    TextureSet moved(std::move(set));
    EXPECT_EQ(set.name(TextureImage::Sun, 0), 0u);
    EXPECT_EQ(moved.name(TextureImage::Sun, 0), first[0]);
    EXPECT_EQ(glIsTexture(first[0]), GL_TRUE);

    // Loading again from a folder with no images gives the old names back and holds none.
    fs::remove_all(dir_);
    ::testing::internal::CaptureStderr();
    // A failed reload deletes the names held before, even though nothing replaces them.
    EXPECT_FALSE(moved.load(dir_.string()));
    ::testing::internal::GetCapturedStderr();
    for (GLuint name : first) EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    // The folder is recreated for the second set below.
    fs::create_directories(dir_);
  }
  writeAll(sized(2, 2));
  std::vector<GLuint> second;
  {
    TextureSet set;
    ASSERT_TRUE(set.load(dir_.string()));
    second.push_back(set.name(TextureImage::Venus, 2));
  }
  // The set's destructor deleted its names when it left scope.
  EXPECT_EQ(glIsTexture(second[0]), GL_FALSE);
}

TEST(TextureSize, FollowsTheContextsLimits) {
  struct Case {
    int width, height, maxSize;
    bool npot;
    TextureSize expected;
  };
  // Worked: 300 is 44 from 256 and 212 from 512, and 100 is 28 from 128 and 36 from 64; 384 and 6
  // sit halfway and go up to 512 and 8; 1000 would round to 1024, above the limit of 1000, so it
  // drops to 512, and 700 is nearer 512. Sizes over the limit keep their size, with fits false.
  const Case cases[] = {
      {256, 128, 1024, false, {true, 256, 128}},  // powers of two stay
      {300, 100, 1024, false, {true, 256, 128}},  // to the nearest power, each side alone
      {3, 5, 1024, false, {true, 4, 4}},          {1, 1, 1024, false, {true, 1, 1}},
      {384, 6, 1024, false, {true, 512, 8}},       // a tie goes up
      {1000, 700, 1000, false, {true, 512, 512}},  // rounding up may not pass a non-power limit
      {300, 100, 1024, true, {true, 300, 100}},    // any size where the context allows it
      {1025, 4, 1024, true, {false, 1025, 4}},    {4, 2048, 1024, false, {false, 4, 2048}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const TextureSize s = levelZeroSize(c.width, c.height, TextureLimits{c.maxSize, c.npot});
    EXPECT_EQ(s.fits, c.expected.fits);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
  }
}

TEST(TextureSize, NonPowerOfTwoSupportFromVersionOrExtension) {
  struct Case {
    bool expected;
    const char* version;
    const char* extensions;
  };
  // Versions 2.1 and 4.5 allow any size with no extension list; at 1.x only the whole token
  // GL_ARB_texture_non_power_of_two counts, not one with a suffix or prefix, and a null version
  // gives false.
  const Case cases[] = {
      {true, "2.1 Mesa 22.3.6", nullptr},
      {true, "4.5 (Compatibility Profile) Mesa", ""},
      {false, "1.4 Mesa", "GL_ARB_multitexture GL_EXT_bgra"},
      {true, "1.4", "GL_ARB_multitexture GL_ARB_texture_non_power_of_two GL_EXT_bgra"},
      {true, "1.1", "GL_ARB_texture_non_power_of_two"},
      {false, "1.3", "GL_ARB_texture_non_power_of_two_extra XGL_ARB_texture_non_power_of_two"},
      {false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version ? c.version : "null") + " / " +
                 (c.extensions ? c.extensions : "null"));
    EXPECT_EQ(supportsNonPowerOfTwo(c.version, c.extensions), c.expected);
  }
}

}  // namespace
}  // namespace orvane
