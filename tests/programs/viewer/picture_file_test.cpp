// F10's files: the name, the next free name when it is taken, and a failure that leaves nothing.
#include "app/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Converts to std::tm's conventions: years are counted from 1900 and months from 0. The remaining
// fields stay zero from the value-initialisation.
std::tm moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(PictureFile, NamesSayWhichSystemAndWhen) {
  struct Case {
    const char* expected;
    int32_t key;
    std::tm time;
    int attempt;
  };
  // A name is orvane-KEY-YYYYMMDD-HHMMSS, with -ATTEMPT added only from attempt 2 on. A negative
  // key keeps its minus sign, which gives a double dash. The key is written as -2147483647 - 1
  // because 2147483648 alone does not fit in int32_t before it is negated.
  const Case cases[] = {
      {"orvane-1765500179-20261212-090503.png", 1765500179, moment(2026, 12, 12, 9, 5, 3), 1},
      {"orvane-42-20270101-000000-2.png", 42, moment(2027, 1, 1, 0, 0, 0), 2},
      {"orvane--2147483648-19991231-235959-17.png", -2147483647 - 1,
       moment(1999, 12, 31, 23, 59, 59), 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, pictureFileName(c.key, c.time, c.attempt));
  }
}

class PictureFolder : public ::testing::Test {
 protected:

  // A 2x1 picture uses six bytes for its two pixels. The shade sets the first byte of each pixel,
  // so separately saved pictures can be told apart when read back.
  static PixelImage image(std::uint8_t shade) {
    PixelImage picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {shade, 0, 0, 0, shade, 0};
    return picture;
  }
  // Each test gets a fresh temporary folder. folder_ is declared after temp_, so temp_ exists when
  // folder_ is built from its path; the trailing slash is there because savePicture joins folder
  // and name directly.
  TempDir temp_{"orvane-picture"};
  const std::string folder_ = temp_.path() + "/";
};

TEST_F(PictureFolder, ATakenNameGetsTheNextSuffixAndIsNeverReplaced) {
  const std::tm when = moment(2026, 12, 12, 13, 0, 0);
  const std::string first = folder_ + pictureFileName(7, when, 1);
  // Attempt 1's name is already taken by another file, so saving must move on to -2 and then -3
  // instead of writing over it.
  writeFile(first, "someone's file");

  SavedPicture a = savePicture(image(10), folder_, 7, when);
  ASSERT_TRUE(a.saved) << a.reason;
  EXPECT_EQ(folder_ + "orvane-7-20261212-130000-2.png", a.path);
  SavedPicture b = savePicture(image(20), folder_, 7, when);
  ASSERT_TRUE(b.saved) << b.reason;
  EXPECT_EQ(folder_ + "orvane-7-20261212-130000-3.png", b.path);

  EXPECT_EQ("someone's file", readFile(first));
  PixelImage back;
  // Reading the PNG back confirms that the -2 file holds image(10)'s pixels.
  ASSERT_TRUE(readPngFile(a.path, back));
  EXPECT_EQ(image(10).pixels, back.pixels);
}

TEST_F(PictureFolder, AFailureSaysWhyAndLeavesNoFile) {
  // A folder that cannot hold files, whatever the user's rights (a plain file in the way).
  const std::string blocked = folder_ + "not-a-folder";
  writeFile(blocked, "x");
  // A regular file stands where the folder should be, so creating a file inside it fails with
  // ENOTDIR whatever the permissions. The reason carries the system's error text.
  SavedPicture saved = savePicture(image(1), blocked + "/", 7, moment(2026, 1, 2, 3, 4, 5));
  EXPECT_FALSE(saved.saved);
  EXPECT_TRUE(saved.path.empty());
  EXPECT_NE(std::string::npos, saved.reason.find("Not a directory")) << saved.reason;

  // And an image with no pixels is refused, not written as a broken file.
  SavedPicture empty = savePicture(PixelImage{}, folder_, 7, moment(2026, 1, 2, 3, 4, 5));
  EXPECT_FALSE(empty.saved);
  EXPECT_FALSE(empty.reason.empty());
  struct stat info {};
  // stat() failing on the attempt-1 name shows that nothing was written for the refused image.
  EXPECT_NE(0, stat((folder_ + pictureFileName(7, moment(2026, 1, 2, 3, 4, 5), 1)).c_str(), &info));
}

}  // namespace
}  // namespace orvane
