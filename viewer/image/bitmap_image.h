// Reads one 24-bit uncompressed BMP file into memory, validating every header field before it
// allocates. Pure C++: no GL, no SDL (it runs under the sanitizers and a fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

class BitmapImage {
 public:
  // Loads `path`, replacing everything held before. 0 on success; otherwise non-zero, one line
  // "<path>: <reason>" on stderr, and the object left empty.
  int load(const std::string& path);
  // The same from bytes already in memory; `name` stands for the path in the message.
  int loadFromMemory(const std::uint8_t* bytes, std::size_t size, const std::string& name);

  int getWidth() const { return width; }
  // Rows in `pixels` (always positive: top-down files are stored bottom row first on load).
  int getHeight() const { return height < 0 ? -height : height; }
  // RGB bytes, rows bottom first, each row padded to a multiple of 4 bytes (GL's default unpack
  // alignment).
  const std::uint8_t* getPixels() const { return pixels.data(); }
  // Reason of the last failure, empty after a success.
  const std::string& error() const { return lastError; }

  // The file's header fields as stored (not all are trusted).
  int loaded = 0;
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
  std::uint32_t imageSize = 0;
  std::uint32_t xPixelsPerMeter = 0;
  std::uint32_t yPixelsPerMeter = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t colorsImportant = 0;
  std::vector<std::uint8_t> colorTable;
  std::vector<std::uint8_t> pixels;

 private:
  std::string lastError;
};

}  // namespace orvane
