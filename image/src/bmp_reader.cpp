// BMP reading: every header field is checked, in 64-bit arithmetic, before anything is allocated
// from it, and nothing is read outside the bytes at hand. Standard library only.
#include "orvane/image/bmp_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace orvane {
namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
// Information header sizes whose first 40 bytes have the layout read here (the later ones only
// add fields after them).
constexpr std::array<std::uint32_t, 5> kInfoHeaderBytes{40, 52, 56, 108, 124};
constexpr std::uint64_t kMaxHeadersBytes = kFileHeaderBytes + 124;
constexpr std::int64_t kMaxSide = 16384;

std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

// Where the parts of a file lie, worked out from its headers alone.
struct Layout {
  std::uint64_t colorTableOffset = 0;
  std::uint64_t colorTableBytes = 0;
  std::uint64_t rowBytes = 0;  // one stored row with its padding
  std::uint64_t rows = 0;
  std::uint64_t pixelBytes = 0;   // what the rows need, whatever imageSize says
  std::uint64_t bytesNeeded = 0;  // from the start of the file to the last byte used
};

std::string str(std::uint64_t v) { return std::to_string(v); }
std::string str(std::int64_t v) { return std::to_string(v); }

// Copies the header fields into `fields` and checks them. `bytes` holds at least the first
// min(fileBytes, kMaxHeadersBytes) bytes of a file of `fileBytes`. Empty on success, else the
// reason.
std::string checkHeaders(const std::uint8_t* bytes, std::uint64_t fileBytes, BitmapImage& fields,
                         Layout& layout) {
  if (fileBytes < kFileHeaderBytes + 4) {
    return "too short for a BMP file (" + str(fileBytes) + " bytes)";
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') return "not a BMP file (it does not start with \"BM\")";
  fields.signature.assign(reinterpret_cast<const char*>(bytes), 2);
  fields.fileSize = readU32(bytes + 2);
  fields.reserved = readU32(bytes + 6);
  fields.dataOffset = readU32(bytes + 10);
  fields.headerSize = readU32(bytes + 14);

  const std::uint32_t headerSize = fields.headerSize;
  if (std::find(kInfoHeaderBytes.begin(), kInfoHeaderBytes.end(), headerSize) ==
      kInfoHeaderBytes.end()) {
    return "information header of " + str(std::uint64_t{headerSize}) +
           " bytes not supported (need 40, 52, 56, 108 or 124)";
  }
  const std::uint64_t headersEnd = kFileHeaderBytes + headerSize;
  if (fileBytes < headersEnd) {
    return "truncated: " + str(fileBytes) + " bytes, but the headers alone take " + str(headersEnd);
  }
  fields.width = static_cast<std::int32_t>(readU32(bytes + 18));
  fields.height = static_cast<std::int32_t>(readU32(bytes + 22));
  fields.planes = readU16(bytes + 26);
  fields.bitCount = readU16(bytes + 28);
  fields.compression = readU32(bytes + 30);
  fields.imageSize = readU32(bytes + 34);
  fields.xPixelsPerMeter = readU32(bytes + 38);
  fields.yPixelsPerMeter = readU32(bytes + 42);
  fields.colorsUsed = readU32(bytes + 46);
  fields.colorsImportant = readU32(bytes + 50);

  if (fields.planes != 1) {
    return str(std::uint64_t{fields.planes}) + " planes not supported (need 1)";
  }
  if (fields.bitCount != 24) {
    return str(std::uint64_t{fields.bitCount}) +
           " bits per pixel not supported (need 24-bit uncompressed)";
  }
  if (fields.compression != 0) {
    return "compression method " + str(std::uint64_t{fields.compression}) +
           " not supported (need 24-bit uncompressed)";
  }
  const std::int64_t width = fields.width;
  const std::int64_t height = fields.height;
  if (width <= 0) return "width " + str(width) + " not supported (need at least 1)";
  if (height == 0) return "height 0 not supported (need at least 1 row)";
  const std::int64_t rows = height < 0 ? -height : height;
  if (width > kMaxSide || rows > kMaxSide) {
    return "size " + str(width) + " x " + str(rows) + " too large (at most " + str(kMaxSide) +
           " pixels a side)";
  }

  layout.rowBytes = (3 * static_cast<std::uint64_t>(width) + 3) / 4 * 4;
  layout.rows = static_cast<std::uint64_t>(rows);
  layout.pixelBytes = layout.rowBytes * layout.rows;
  if (fields.imageSize != 0 && fields.imageSize < layout.pixelBytes) {
    return "pixel data size " + str(std::uint64_t{fields.imageSize}) + " is smaller than the " +
           str(layout.pixelBytes) + " bytes of " + str(width) + " x " + str(rows) + " pixels";
  }

  layout.colorTableOffset = headersEnd;
  layout.colorTableBytes = 4 * std::uint64_t{fields.colorsUsed};
  const std::uint64_t colorTableEnd = layout.colorTableOffset + layout.colorTableBytes;
  const std::uint64_t dataOffset = fields.dataOffset;
  const std::uint64_t dataEnd = dataOffset + layout.pixelBytes;
  if (dataOffset < headersEnd) {
    return "pixel data offset " + str(dataOffset) + " lies inside the " + str(headersEnd) +
           " bytes of headers";
  }
  if (colorTableEnd > fileBytes) {
    return "colour table of " + str(std::uint64_t{fields.colorsUsed}) +
           " entries reaches past the end of the file (" + str(fileBytes) + " bytes)";
  }
  if (colorTableEnd > dataOffset) {
    return "colour table of " + str(std::uint64_t{fields.colorsUsed}) +
           " entries overlaps the pixel data at offset " + str(dataOffset);
  }
  if (dataEnd > fileBytes) {
    return "truncated: the pixel data needs bytes " + str(dataOffset) + " to " + str(dataEnd) +
           " but the file has " + str(fileBytes);
  }
  // The rows fit, but a file that claims more pixel data than it holds was cut short or lies
  // about its layout; such a file is refused rather than read in part.
  const std::uint64_t statedEnd = dataOffset + fields.imageSize;
  if (statedEnd > fileBytes) {
    return "pixel data size " + str(std::uint64_t{fields.imageSize}) + " at offset " +
           str(dataOffset) + " reaches past the end of the file (" + str(fileBytes) + " bytes)";
  }
  layout.bytesNeeded = std::max(colorTableEnd, dataEnd);
  return {};
}

// Copies the colour table and the pixels, which checkHeaders placed inside `bytes`, swapping each
// pixel from the file's blue-green-red to red-green-blue and storing the bottom row first.
void copyBody(const std::uint8_t* bytes, const Layout& layout, BitmapImage& image) {
  const std::uint8_t* table = bytes + layout.colorTableOffset;
  image.colorTable.assign(table, table + layout.colorTableBytes);

  image.pixels.assign(layout.pixelBytes, 0);
  const bool topDown = image.height < 0;
  const std::uint64_t pixelsPerRow = static_cast<std::uint64_t>(image.width);
  for (std::uint64_t row = 0; row < layout.rows; ++row) {
    const std::uint64_t fileRow = topDown ? layout.rows - 1 - row : row;
    const std::uint8_t* src = bytes + image.dataOffset + fileRow * layout.rowBytes;
    std::uint8_t* dst = image.pixels.data() + row * layout.rowBytes;
    for (std::uint64_t x = 0; x < pixelsPerRow; ++x) {
      dst[3 * x + 0] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x + 0];
    }
  }
  image.loaded = 1;
}

// `what` failed; with the system's reason where there is one (a folder, a device error).
std::string withSystemReason(std::string what) {
  return errno != 0 ? what + ": " + std::strerror(errno) : what;
}

BitmapResult refuse(std::string reason) {
  BitmapResult result;
  result.reason = std::move(reason);
  return result;
}

// Reads exactly `count` bytes from the start of `in` into `out`.
bool readPrefix(std::ifstream& in, std::uint64_t count, std::vector<std::uint8_t>& out) {
  out.resize(count);
  errno = 0;
  in.clear();
  in.seekg(0, std::ios::beg);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  return static_cast<std::uint64_t>(in.gcount()) == count;
}

}  // namespace

BitmapResult decodeBitmap(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr) size = 0;
  BitmapResult result;
  Layout layout;
  std::string reason = checkHeaders(bytes, size, result.image, layout);
  if (!reason.empty()) return refuse(std::move(reason));
  copyBody(bytes, layout, result.image);
  return result;
}

BitmapResult readBitmap(const std::string& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return refuse(withSystemReason("cannot open"));
  }
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (!in || end < 0) return refuse("cannot read: the file's length is unknown");
  const std::uint64_t fileBytes = static_cast<std::uint64_t>(end);

  // The headers first, so that nothing the file claims is allocated before it has been checked.
  std::vector<std::uint8_t> buffer;
  if (!readPrefix(in, std::min(fileBytes, kMaxHeadersBytes), buffer)) {
    return refuse(withSystemReason("cannot read the headers"));
  }
  BitmapResult result;
  Layout layout;
  std::string reason = checkHeaders(buffer.data(), fileBytes, result.image, layout);
  if (!reason.empty()) return refuse(std::move(reason));
  if (!readPrefix(in, layout.bytesNeeded, buffer)) {
    return refuse(withSystemReason("cannot read " + str(layout.bytesNeeded) + " bytes"));
  }
  copyBody(buffer.data(), layout, result.image);
  return result;
}

int BitmapImage::adopt(BitmapResult&& result, const std::string& /*name*/) {
  if (result.ok()) {
    *this = std::move(result.image);
    return 0;
  }
  // Move-assigning a fresh object gives the old buffers back, not just their contents.
  *this = BitmapImage{};
  lastError = std::move(result.reason);
  return 1;
}

int BitmapImage::load(const std::string& path) { return adopt(readBitmap(path), path); }

int BitmapImage::loadFromMemory(const std::uint8_t* bytes, std::size_t size,
                                const std::string& name) {
  return adopt(decodeBitmap(bytes, size), name);
}

}  // namespace orvane
