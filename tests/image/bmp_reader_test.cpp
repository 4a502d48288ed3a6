// The BMP reader on fixtures built here: what it accepts and how it hands the pixels out, what it
// refuses and why, and that no truncated or mangled file makes it read outside its bytes (the
// sanitizer build turns any such read into a failure).
#include "orvane/image/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bmp_variants.h"
#include "files.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::BmpLayout;
using test_support::expectedRgb;
using test_support::poke16;
using test_support::poke32;
using test_support::writeBmp;
using Bytes = std::vector<std::uint8_t>;

// A folder of this program's own for the files it writes, removed when it ends.
const std::string& scratch() {
  // A function-local static, so every test in this program shares one folder, made on the first
  // call and kept until the program exits.
  static const test_support::TempDir dir("orvane-bmp");
  return dir.path();
}

std::string tempPath(const std::string& name) { return scratch() + "/" + name; }

// Decodes `bytes` from memory and from a file; both paths must agree on the outcome.
BitmapResult decodeBoth(const Bytes& bytes) {
  // The memory decode runs first and is the result returned. The file path is the same on every
  // call, so each call overwrites the last file and removes it again once read.
  BitmapResult fromMemory = decodeBitmap(bytes.data(), bytes.size());
  const std::string path = tempPath("decode_both.bmp");
  // EXPECT rather than ASSERT, so a failed write still lets readBitmap run and its reason show up
  // in the mismatch below.
  EXPECT_TRUE(test_support::writeFile(path, bytes));
  BitmapResult fromFile = readBitmap(path);
  std::remove(path.c_str());
  // Only the reason, the pixels and the colour table are compared between the two paths, not every
  // header field.
  EXPECT_EQ(fromMemory.reason, fromFile.reason);
  EXPECT_EQ(fromMemory.image.pixels, fromFile.image.pixels);
  EXPECT_EQ(fromMemory.image.colorTable, fromFile.image.colorTable);
  return fromMemory;
}

// What must hold for any image the reader accepts, whatever the file said.
void expectConsistent(const BitmapImage& image) {
  // These bounds (positive size up to 16384 each way, loaded set to 1) are what every accepted
  // image in the tests below is held to, including randomly mutated ones.
  ASSERT_EQ(image.loaded, 1);
  ASSERT_GT(image.getWidth(), 0);
  ASSERT_GT(image.getHeight(), 0);
  ASSERT_LE(image.getWidth(), 16384);
  ASSERT_LE(image.getHeight(), 16384);
  // Each stored row keeps its padding to a multiple of 4 bytes. For example, width 3 gives 9 bytes
  // padded to 12, so a height of 2 needs 24 bytes of pixels.
  ASSERT_EQ(image.pixels.size(), image.rowStride() * image.getHeight());
  ASSERT_EQ(image.rowStride() % 4, 0u);
  // Each colour table entry takes 4 bytes, so colorsUsed 3 means 12 bytes.
  ASSERT_EQ(image.colorTable.size(), 4u * image.colorsUsed);
}

// The header's file size 70 is 14 + 40 + 16, the pixel data sits at offset 54, and the image size
// 16 is two rows of 8 bytes.
TEST(BitmapDecode, HandWrittenFileComesOutRgbBottomRowFirst) {
  // 2 x 2, bottom row first as stored: pure blue, pure red / green, white. Rows of 6 bytes plus 2
  // padding bytes (0xAB), which must not reach the output.
  // clang-format off
  const Bytes file = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                   // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,     // size, w, h, planes, bpp, comp
      16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      255, 0, 0, 0, 0, 255, 0xAB, 0xAB,                                 // bottom: blue, red (BGR)
      0, 255, 0, 255, 255, 255, 0xAB, 0xAB,                             // top: green, white
  };
  // The rows come out in stored order, so the first 8 output bytes are the bottom row. Each pixel
  // is swapped from BGR to RGB.
  const BitmapResult r = decodeBoth(file);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(r.image.getWidth(), 2);
  EXPECT_EQ(r.image.getHeight(), 2);
  // The padding bytes of 0xAB come out as zeros, but the row stride of 8 is kept.
  const Bytes rgb = {0, 0, 255, 255, 0, 0, 0, 0,  // blue, red, zero padding
                     0, 255, 0, 255, 255, 255, 0, 0};
  // clang-format on
  EXPECT_EQ(r.image.pixels, rgb);
}

// Each case is a set of layout knobs handed to writeBmp. The expected pixels come from expectedRgb
// on the same layout, so the test checks the reader against the writer's own model.
TEST(BitmapDecode, AcceptedFixturesGiveTheirPixels) {
  struct Case {
    const char* name;
    int width, height;
    std::uint32_t headerSize, colorsUsed, gap, trailing, imageSizeExtra;
    bool imageSizeZero;
  };
  // clang-format off
  const Case cases[] = {
      // name                                  w      h      hdr  tbl gap trail extra zero
      {"1x1",                                  1,     1,     40,  0,  0,  0,    0,    false},
      {"odd width 3 (3 padding bytes a row)",  3,     4,     40,  0,  0,  0,    0,    false},
      {"odd width 5 (1 padding byte a row)",   5,     3,     40,  0,  0,  0,    0,    false},
      {"width 4 (no padding)",                 4,     2,     40,  0,  0,  0,    0,    false},
      {"top-down rows",                        3,     -4,    40,  0,  0,  0,    0,    false},
      {"top-down single row",                  5,     -1,    40,  0,  0,  0,    0,    false},
      {"52-byte header",                       3,     2,     52,  0,  0,  0,    0,    false},
      {"56-byte header",                       3,     2,     56,  0,  0,  0,    0,    false},
      {"V4 header",                            3,     2,     108, 0,  0,  0,    0,    false},
      {"V5 header, top-down",                  5,     -3,    124, 0,  0,  0,    0,    false},
      {"image size 0",                         5,     3,     40,  0,  0,  0,    0,    true},
      {"image size larger than the rows",      3,     2,     40,  0,  0,  64,   64,   false},
      {"image size 2 past the rows",           3,     2,     40,  0,  0,  9,    2,    false},
      {"extra bytes after the pixels",         3,     2,     40,  0,  0,  7,    0,    false},
      {"gap before the pixel data",            3,     2,     40,  0,  13, 0,    0,    false},
      {"colour table",                         3,     2,     40,  3,  0,  0,    0,    false},
      {"colour table and gap, V5",             1,     1,     124, 2,  5,  0,    0,    false},
      {"widest accepted row",                  16384, 1,     40,  0,  0,  0,    0,    false},
      {"tallest accepted column",              1,    -16384, 40,  0,  0,  0,    0,    false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Copied field by field from the case into the layout, in the order of the table's columns.
    BmpLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    layout.headerSize = c.headerSize;
    layout.colorsUsed = c.colorsUsed;
    layout.gap = c.gap;
    layout.trailing = c.trailing;
    layout.imageSizeExtra = c.imageSizeExtra;
    layout.imageSizeZero = c.imageSizeZero;
    SCOPED_TRACE(c.name);
    const Bytes file = writeBmp(layout);
    const BitmapResult r = decodeBoth(file);
    ASSERT_TRUE(r.ok()) << r.reason;
    expectConsistent(r.image);
    EXPECT_EQ(r.image.getWidth(), layout.width);
    // getHeight returns the row count as a positive number, while the height field keeps the
    // stored sign. For example, top-down -4 gives getHeight 4 and height -4.
    EXPECT_EQ(r.image.getHeight(), layout.height < 0 ? -layout.height : layout.height);
    EXPECT_EQ(r.image.height, layout.height);
    EXPECT_EQ(r.image.headerSize, layout.headerSize);
    EXPECT_EQ(r.image.pixels, expectedRgb(layout));
    // The table is kept byte for byte as stored.
    const std::size_t tableAt = 14 + layout.headerSize;
    EXPECT_EQ(r.image.colorTable,
              Bytes(file.begin() + tableAt, file.begin() + tableAt + 4 * layout.colorsUsed));
  }
}

// Byte offsets 2, 6, 38, 42 and 50 are the file size, the reserved field, both resolutions and the
// important-colour count. The reader stores these but does not check them, so odd values must pass
// through unchanged.
TEST(BitmapDecode, KeepsUntrustedFieldsAsStored) {
  Bytes file = writeBmp(BmpLayout{});
  poke32(file, 2, 0xDEADBEEF);  // a file size that is plainly wrong
  poke32(file, 6, 0x01020304);
  poke32(file, 38, 0xFFFFFFFF);
  poke32(file, 42, 7);
  poke32(file, 50, 99);
  const BitmapResult r = decodeBoth(file);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(r.image.signature, "BM");
  EXPECT_EQ(r.image.fileSize, 0xDEADBEEFu);
  EXPECT_EQ(r.image.reserved, 0x01020304u);
  EXPECT_EQ(r.image.dataOffset, 54u);
  EXPECT_EQ(r.image.planes, 1u);
  EXPECT_EQ(r.image.bitCount, 24u);
  EXPECT_EQ(r.image.compression, 0u);
  EXPECT_EQ(r.image.imageSize, 16u);
  EXPECT_EQ(r.image.xPixelsPerMeter, 0xFFFFFFFFu);
  EXPECT_EQ(r.image.yPixelsPerMeter, 7u);
  EXPECT_EQ(r.image.colorsImportant, 99u);
}

// Each case corrupts one field of the base file and checks that the reason contains the given
// text. A substring match lets reasons carry extra detail.
TEST(BitmapDecode, RefusesWithAReason) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> corrupt;  // applied to a valid 3 x 2 file of 78 bytes
    const char* reason;                   // expected part of the reason
  };
  // Offsets used: 10 is the data offset, 14 the header size, 18 and 22 the width and height, 26
  // the planes, 28 the bits per pixel, 30 the compression, 34 the image size and 46 the colours
  // used. In the base file, pixels start at 54 and take 24 bytes, so 54 + 25 = 79 or offset 55 +
  // 24 = 79 overruns 78, and one table entry at 54 overlaps the pixels.
  const Case cases[] = {
      {"empty file", [](Bytes& f) { f.clear(); }, "too short"},
      {"file header only", [](Bytes& f) { f.resize(14); }, "too short"},
      {"other signature", [](Bytes& f) { f[1] = 'A'; }, "not a BMP file"},
      {"OS/2 12-byte header", [](Bytes& f) { poke32(f, 14, 12); }, "header of 12 bytes"},
      {"OS/2 64-byte header", [](Bytes& f) { poke32(f, 14, 64); }, "header of 64 bytes"},
      {"absurd header size", [](Bytes& f) { poke32(f, 14, 0xFFFFFFF0); }, "not supported"},
      {"information header cut short", [](Bytes& f) { f.resize(40); }, "the headers alone take 54"},
      {"two planes", [](Bytes& f) { poke16(f, 26, 2); }, "2 planes not supported (need 1)"},
      {"no planes", [](Bytes& f) { poke16(f, 26, 0); }, "0 planes"},
      {"32 bits per pixel", [](Bytes& f) { poke16(f, 28, 32); },
       "32 bits per pixel not supported (need 24-bit uncompressed)"},
      {"8 bits per pixel", [](Bytes& f) { poke16(f, 28, 8); }, "8 bits per pixel"},
      {"run-length compression", [](Bytes& f) { poke32(f, 30, 1); }, "compression method 1"},
      {"bit-field compression", [](Bytes& f) { poke32(f, 30, 3); }, "compression method 3"},
      {"zero width", [](Bytes& f) { poke32(f, 18, 0); }, "width 0 not supported"},
      {"negative width", [](Bytes& f) { poke32(f, 18, static_cast<std::uint32_t>(-3)); },
       "width -3"},
      {"zero height", [](Bytes& f) { poke32(f, 22, 0); }, "height 0"},
      {"too wide", [](Bytes& f) { poke32(f, 18, 16385); }, "too large"},
      {"too tall, top-down", [](Bytes& f) { poke32(f, 22, static_cast<std::uint32_t>(-16385)); },
       "too large"},
      {"most negative height", [](Bytes& f) { poke32(f, 22, 0x80000000u); }, "too large"},
      {"byte count past 32 bits",
       [](Bytes& f) {
         // Both dimensions at the 32-bit signed maximum, so the row size times the height is far
         // beyond 32 bits. The reader must refuse this as too large rather than let the product
         // wrap.
         poke32(f, 18, 0x7FFFFFFF);
         poke32(f, 22, 0x7FFFFFFF);
       },
       "too large"},
      {"image size smaller than the rows", [](Bytes& f) { poke32(f, 34, 23); },
       "pixel data size 23 is smaller than the 24 bytes"},
      {"image size one byte past the end", [](Bytes& f) { poke32(f, 34, 25); },
       "pixel data size 25 at offset 54 reaches past the end of the file (78 bytes)"},
      {"image size far past the end", [](Bytes& f) { poke32(f, 34, 0xFFFFFFFF); },
       "reaches past the end"},
      {"pixel data inside the headers", [](Bytes& f) { poke32(f, 10, 40); }, "lies inside"},
      {"pixel data at offset 0", [](Bytes& f) { poke32(f, 10, 0); }, "lies inside"},
      {"pixel data past the end", [](Bytes& f) { poke32(f, 10, 0xFFFFFFF0); }, "truncated"},
      {"pixel data one byte past the end", [](Bytes& f) { poke32(f, 10, 55); }, "truncated"},
      {"last row's padding missing", [](Bytes& f) { f.pop_back(); }, "truncated"},
      {"colour table past the end", [](Bytes& f) { poke32(f, 46, 0xFFFFFFFF); },
       "colour table of 4294967295 entries reaches past the end"},
      {"colour table over the pixels", [](Bytes& f) { poke32(f, 46, 1); }, "overlaps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpLayout s;
    s.width = 3;
    Bytes file = writeBmp(s);
    // The byte counts quoted in the reasons (24, 54, 78) rely on this exact size: 54 bytes of
    // headers plus 2 rows of 9 bytes padded to 12.
    ASSERT_EQ(file.size(), 78u);
    c.corrupt(file);
    const BitmapResult r = decodeBoth(file);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    // A refusal must leave no half-loaded image: loaded stays 0 and no pixels are kept.
    EXPECT_EQ(r.image.loaded, 0);
    EXPECT_TRUE(r.image.pixels.empty());
  }
}

// The layout uses a V4 header, a colour table, a gap and top-down rows, so truncation lands in
// every kind of region in turn.
TEST(BitmapDecode, EveryTruncationIsRefused) {
  BmpLayout s;
  s.width = 5;
  s.height = -3;
  s.headerSize = 108;
  s.colorsUsed = 2;
  s.gap = 3;
  const Bytes file = writeBmp(s);
  // Checking the whole file is accepted first means each refusal below can only come from the cut.
  ASSERT_TRUE(decodeBitmap(file.data(), file.size()).ok());
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    // A copy of exactly `length` bytes, so that the sanitizers see any read beyond it.
    const Bytes cut(file.begin(), file.begin() + length);
    // Memory only, not decodeBoth, to avoid writing a file for every length.
    const BitmapResult r = decodeBitmap(cut.data(), cut.size());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.reason.empty());
  }
}

// A fixed seed makes every run mutate the same bytes, so a failure can be reproduced.
TEST(BitmapDecode, SurvivesRandomHeaderMutations) {
  std::mt19937 random(20240611);
  BmpLayout s;
  s.width = 3;
  s.height = 3;
  s.colorsUsed = 1;
  s.gap = 2;
  s.trailing = 5;
  const Bytes valid = writeBmp(s);
  const std::uint32_t interesting[] = {
      0, 1, 2, 3, 4, 12, 24, 40, 54, 64, 124, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFF, 16384, 16385};
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes file = valid;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // Offsets 0 to 57 cover the 14-byte file header, the 40-byte information header and the
      // single 4-byte colour entry.
      const std::size_t at = random() % 58;  // the headers and the colour table
      switch (random() % 3) {
        case 0:
          file[at] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          // The min keeps the 4-byte write inside the vector even when the chosen offset is near
          // its end.
          poke32(file, std::min<std::size_t>(at, file.size() - 4), interesting[random() % 16]);
          break;
        default:
          // Cuts the file to a random length from 0 up to its whole size.
          file.resize(random() % (file.size() + 1));
          if (file.size() < 62) file.resize(62, 0);  // keep the pokes above inside the vector
          break;
      }
    }
    // Either outcome is fine. The check is that an accepted image is consistent, a refused one
    // gives a reason, and neither reads out of bounds.
    const BitmapResult r = decodeBitmap(file.data(), file.size());
    if (r.ok()) {
      ++accepted;
      expectConsistent(r.image);
    } else {
      EXPECT_FALSE(r.reason.empty());
    }
    // ASSERTs inside expectConsistent only leave that helper, so this stops the loop at the first
    // fatal failure instead of repeating it thousands of times.
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Some mutations (of resolutions, reserved bytes, the colour table) leave the file valid.
  EXPECT_GT(accepted, 0);
}

// Writes one valid file and one with 32 bits per pixel (offset 28), which the reader refuses.
TEST(BitmapImage, LoadReportsFailuresOnOneStderrLine) {
  const std::string good = tempPath("good.bmp");
  const std::string deep = tempPath("deep.bmp");
  BmpLayout s;
  s.width = 3;
  ASSERT_TRUE(test_support::writeFile(good, writeBmp(s)));
  Bytes thirtyTwo = writeBmp(s);
  poke16(thirtyTwo, 28, 32);
  ASSERT_TRUE(test_support::writeFile(deep, thirtyTwo));

  BitmapImage image;
  ::testing::internal::CaptureStderr();
  // load returns 0 on success and nonzero on failure.
  EXPECT_EQ(image.load(good), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(image.loaded, 1);
  EXPECT_TRUE(image.error().empty());

  struct Case {
    std::string path;
    std::string line;  // the whole line, or its start when `prefixOnly`
    bool prefixOnly;
  };
  // The cases are an unsupported depth, a missing file and the scratch folder itself, which opens
  // but cannot be read as a file. The last two only fix the start, because the system's error text
  // follows.
  const Case cases[] = {
      {deep, deep + ": 32 bits per pixel not supported (need 24-bit uncompressed)\n", false},
      {tempPath("missing.bmp"), tempPath("missing.bmp") + ": cannot open: No such file", true},
      {scratch(), scratch() + ": cannot read", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The reason comes back to the caller, who names the path; the library prints nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_NE(image.load(c.path), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Built the way a caller would print the error, with the path in front of the library's
    // reason.
    const std::string err = c.path + ": " + image.error() + "\n";
    if (c.prefixOnly) {
      // rfind with position 0 is a starts-with test.
      EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
    } else {
      EXPECT_EQ(err, c.line);
    }
    // Exactly one newline means the reason itself holds no line break.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(image.loaded, 0);
    // After a failure, getPixels gives null rather than the buffer of an earlier image.
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_FALSE(image.error().empty());
  }
  std::remove(good.c_str());
  std::remove(deep.c_str());
}

// The big image has a V5 header, top-down rows and 2 colour entries (8 bytes). The small one has
// none of these, so any field not reset by the second load would show.
TEST(BitmapImage, LoadingAgainReplacesEveryField) {
  BmpLayout big;
  big.width = 5;
  big.height = -3;
  big.colorsUsed = 2;
  big.headerSize = 124;
  BmpLayout small;
  small.width = 1;
  small.height = 1;

  BitmapImage image;
  const Bytes first = writeBmp(big);
  ASSERT_EQ(image.loadFromMemory(first.data(), first.size(), "first"), 0);
  EXPECT_EQ(image.colorTable.size(), 8u);

  const Bytes second = writeBmp(small);
  ASSERT_EQ(image.loadFromMemory(second.data(), second.size(), "second"), 0);
  EXPECT_EQ(image.getWidth(), 1);
  EXPECT_EQ(image.getHeight(), 1);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.headerSize, 40u);
  EXPECT_EQ(image.colorsUsed, 0u);
  EXPECT_TRUE(image.colorTable.empty());
  EXPECT_EQ(image.pixels, expectedRgb(small));

  // A failed load empties the object rather than leaving the previous image behind.
  EXPECT_NE(image.loadFromMemory(first.data(), 10, "third"), 0);
  // The reason for a 10-byte input starts with "too short".
  EXPECT_EQ(image.error().rfind("too short", 0), 0u) << image.error();
  EXPECT_EQ(image.loaded, 0);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.getPixels(), nullptr);
  // Capacity 0 shows the pixel buffer was released, not just cleared.
  EXPECT_EQ(image.pixels.capacity(), 0u);

  // The same object loads normally after a failure, and a success clears the earlier error.
  ASSERT_EQ(image.loadFromMemory(first.data(), first.size(), "fourth"), 0);
  EXPECT_EQ(image.pixels, expectedRgb(big));
  EXPECT_TRUE(image.error().empty());
}

}  // namespace
}  // namespace orvane
