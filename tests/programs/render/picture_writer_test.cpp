// orvane-render's writer thread: every picture handed over reaches its file, whole and in order,
// and after a failed write nothing more is written and the failure names its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture.h"
#include "temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

PixelImage gradient(int shade) {
  PixelImage image;
  image.width = 4;
  image.height = 3;
  for (int i = 0; i < image.width * image.height * 3; ++i)
    image.pixels.push_back(static_cast<std::uint8_t>(shade + i));
  return image;
}

class PictureWriterTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  orvane::test_support::TempDir temp_{"orvane-picture-writer"};
  const fs::path dir_ = temp_.path();
};

TEST_F(PictureWriterTest, WritesEveryPictureWhole) {
  {
    PictureWriter writer;
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(writer.put(file(std::to_string(i) + ".png"), gradient(i)));
    EXPECT_FALSE(writer.finish());
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    PixelImage read;
    std::string reason;
    ASSERT_TRUE(readPngFile(file(std::to_string(i) + ".png"), read, &reason)) << reason;
    EXPECT_EQ(gradient(i).pixels, read.pixels);
  }
}

TEST_F(PictureWriterTest, StopsAtTheFirstFailedWrite) {
  PictureWriter writer;
  EXPECT_TRUE(writer.put(file("first.png"), gradient(1)));
  // A folder in the way of the second file.
  fs::create_directory(file("second.png"));
  writer.put(file("second.png"), gradient(2));
  // Taken or refused, depending on whether the failure is known yet; never written.
  for (int i = 3; i < 6; ++i) writer.put(file(std::to_string(i) + ".png"), gradient(i));
  const auto failure = writer.finish();
  ASSERT_TRUE(failure);
  EXPECT_EQ(file("second.png"), failure->file);
  EXPECT_EQ(PngWrite::Failed, failure->status);
  EXPECT_FALSE(failure->reason.empty());
  EXPECT_TRUE(fs::is_regular_file(file("first.png")));
  for (int i = 3; i < 6; ++i) EXPECT_FALSE(fs::exists(file(std::to_string(i) + ".png"))) << i;
  // Once the failure is known, every picture handed over is refused.
  EXPECT_FALSE(writer.put(file("later.png"), gradient(7)));
  EXPECT_FALSE(fs::exists(file("later.png")));
}

}  // namespace
}  // namespace orvane
