// Reads one 24-bit uncompressed BMP file into memory, validating every header field before it
// allocates. Pure C++: no GL, no SDL (it runs under the sanitizers and a fuzzer).
// Knowingly left out: palette depths, 16/32-bit pixels, RLE and bit-field compression, OS/2
// headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

struct BitmapResult;

class BitmapImage {
 public:
  // Loads `path`, replacing everything held before. 0 on success; otherwise non-zero, the reason
  // in error() (the caller names the path when it shows it), and the object left empty.
  int load(const std::string& path);
  // The same from bytes already in memory; `name` stands for the path.
  int loadFromMemory(const std::uint8_t* bytes, std::size_t size, const std::string& name);

  int getWidth() const { return width; }
  // Rows in `pixels` (always positive: top-down files are stored bottom row first on load).
  int getHeight() const { return height < 0 ? -height : height; }
  // RGB bytes, rows bottom first, each row padded to a multiple of 4 bytes (GL's default unpack
  // alignment). Null while empty.
  const std::uint8_t* getPixels() const { return pixels.empty() ? nullptr : pixels.data(); }
  // Bytes from one row of `pixels` to the next: 3 x width rounded up to a multiple of 4.
  std::size_t rowStride() const {
    return (std::size_t{3} * getWidthOrZero() + 3) & ~std::size_t{3};
  }
  // Reason of the last failure, empty after a success.
  const std::string& error() const { return lastError; }

  // The file's header fields as stored (not all are trusted: fileSize, reserved and the
  // resolutions are kept only for reference).
  int loaded = 0;  // 1 while the object holds a successfully loaded file
  std::string signature;
  std::uint32_t fileSize = 0;
  std::uint32_t reserved = 0;
  std::uint32_t dataOffset = 0;
  std::uint32_t headerSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;  // as stored: negative means the file lists the top row first
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;  // as stored; 0 in many files, meaning "work it out"
  std::uint32_t xPixelsPerMeter = 0;
  std::uint32_t yPixelsPerMeter = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t colorsImportant = 0;
  std::vector<std::uint8_t> colorTable;  // 4 x colorsUsed bytes in file order
  std::vector<std::uint8_t> pixels;      // see getPixels()

 private:
  std::size_t getWidthOrZero() const { return width > 0 ? static_cast<std::size_t>(width) : 0; }
  // Takes the outcome of a read: the image on success, otherwise empties this object and prints
  // the reason after `name`.
  int adopt(BitmapResult&& result, const std::string& name);

  std::string lastError;
};

// Either a decoded image (reason empty) or the reason it was refused (image empty).
struct BitmapResult {
  BitmapImage image;
  std::string reason;
  bool ok() const { return reason.empty(); }
};

// The loaders without any output; BitmapImage::load and loadFromMemory print their reasons.
// Never reads outside [bytes, bytes + size).
BitmapResult decodeBitmap(const std::uint8_t* bytes, std::size_t size);
// Reads only the headers first and then, once they check out, the bytes they say are needed.
BitmapResult readBitmap(const std::string& path);

}  // namespace orvane
