// PNG files: what is written reads back the same, bottom row first; a failure leaves nothing.
#include "orvane/image/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::TempDir;

// Each test gets a fresh temporary folder that is removed with the fixture, so file counts start
// at zero.
class PngFileTest : public ::testing::Test {
 protected:
  // Byte values follow i * 7 + i / 5, cut to 8 bits (i = 10 gives 72). Neighbouring bytes differ,
  // so any reordering shows.
  static PixelImage gradient(int width, int height, int channels) {
    PixelImage image{width, height, channels, {}};
    for (int i = 0; i < width * height * channels; ++i) {
      image.pixels.push_back(static_cast<std::uint8_t>(i * 7 + i / 5));
    }
    return image;
  }
  int filesIn() const { return static_cast<int>(test_support::namesIn(dir_).size()); }

  TempDir temp_{"orvane-png"};
  // Initialised after temp_ because members are built in declaration order. Swapping the two would
  // read the path of an unbuilt TempDir.
  const std::string dir_ = temp_.path();
};

TEST_F(PngFileTest, ReadsBackWhatItWrote) {
  for (int channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const PixelImage image = gradient(5, 3, channels);  // odd width: no row padding may creep in
    const std::string path = dir_ + "/a.png";
    std::string reason;
    ASSERT_EQ(PngWrite::Written, writePngFile(path, image, Replace::Allowed, &reason)) << reason;
    PixelImage back;
    ASSERT_TRUE(readPngFile(path, back, &reason)) << reason;
    EXPECT_EQ(image.width, back.width);
    EXPECT_EQ(image.height, back.height);
    EXPECT_EQ(image.channels, back.channels);
    EXPECT_EQ(image.pixels, back.pixels);
    EXPECT_EQ(1, filesIn());  // no temporary left beside it
  }
}

TEST_F(PngFileTest, TopRowOfTheFileIsTheLastRowInMemory) {
  // One pixel wide and two rows high, so each row is 3 bytes and the row order is easy to read.
  PixelImage image{1, 2, 3, {10, 20, 30, 200, 210, 220}};  // bottom row first
  const std::string path = dir_ + "/rows.png";
  ASSERT_EQ(PngWrite::Written, writePngFile(path, image, Replace::Allowed));
  // The file's first row must be the top one, as an image viewer shows it.
  PixelImage back;
  ASSERT_TRUE(readPngFile(path, back));
  EXPECT_EQ(image.pixels, back.pixels);
  // libpng's simplified API is read directly here, bypassing readPngFile, to see the rows in the
  // order the file stores them.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_NE(0, png_image_begin_read_from_file(&png, path.c_str()));
  png.format = PNG_FORMAT_RGB;
  std::uint8_t fileOrder[6] = {};
  // A row stride of 3 matches one RGB pixel per row. Byte 0 must be the top row (200) and byte 3
  // the bottom row (10).
  ASSERT_NE(0, png_image_finish_read(&png, nullptr, fileOrder, 3, nullptr));
  EXPECT_EQ(200, fileOrder[0]);
  EXPECT_EQ(10, fileOrder[3]);
}

TEST_F(PngFileTest, RefusesToReplaceWhenAsked) {
  const std::string path = dir_ + "/taken.png";
  ASSERT_EQ(PngWrite::Written, writePngFile(path, gradient(2, 2, 3), Replace::Allowed));
  PixelImage first;
  ASSERT_TRUE(readPngFile(path, first));
  // Replace::Never on an existing path gives Exists and leaves the first file's pixels untouched.
  EXPECT_EQ(PngWrite::Exists, writePngFile(path, gradient(3, 3, 3), Replace::Never));
  PixelImage still;
  ASSERT_TRUE(readPngFile(path, still));
  EXPECT_EQ(first.pixels, still.pixels);
  EXPECT_EQ(1, filesIn());
}

TEST_F(PngFileTest, FailuresLeaveNoFileAndSayWhy) {
  std::string reason;
  // The subfolder does not exist, so the write fails and must fill in a reason.
  EXPECT_EQ(PngWrite::Failed, writePngFile(dir_ + "/none/a.png", gradient(2, 2, 3), Replace::Allowed, &reason));
  EXPECT_FALSE(reason.empty());
  // An empty image is refused outright and must not leave an empty file behind.
  EXPECT_EQ(PngWrite::Failed, writePngFile(dir_ + "/empty.png", PixelImage{}, Replace::Allowed, &reason));
  EXPECT_EQ(0, filesIn());
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    // 0500 allows reading and listing but not creating files. The mode is set back to 0700
    // afterwards so the folder can be listed and removed.
    ASSERT_EQ(0, chmod(dir_.c_str(), 0500));
    EXPECT_EQ(PngWrite::Failed, writePngFile(dir_ + "/ro.png", gradient(2, 2, 3), Replace::Allowed, &reason));
    chmod(dir_.c_str(), 0700);
    EXPECT_EQ(0, filesIn());
  }
  PixelImage image;
  // Reading a path that does not exist returns false.
  EXPECT_FALSE(readPngFile(dir_ + "/missing.png", image, &reason));
}

}  // namespace
}  // namespace orvane
