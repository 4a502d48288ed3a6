// PNG files through libpng's simplified API, which does its own error recovery (no setjmp here).
#include "orvane/image/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace orvane {

namespace {

void setReason(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
}

bool validImage(const PixelImage& image) {
  return image.width > 0 && image.height > 0 && (image.channels == 3 || image.channels == 4) &&
         image.pixels.size() ==
             static_cast<std::size_t>(image.width) * image.height * image.channels;
}

}  // namespace

bool writePng(OutputStream& out, const PixelImage& image, std::string* reason) {
  if (!validImage(image)) {
    setReason(reason, "the picture has no pixels or an unsupported layout");
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // A negative stride reads the rows from the last one up: the file's first row is the top.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * image.channels);
  // Encoded in memory and written by the stream, so a failed write keeps the system's reason
  // ("No space left on device") instead of libpng's "Write Error".
  png_alloc_size_t size = 0;
  bool ok = png_image_write_get_memory_size(png, size, 0, image.pixels.data(), stride, nullptr);
  std::vector<std::uint8_t> bytes(ok ? size : 0);
  if (ok) {
    ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), stride,
                                   nullptr) != 0;
  }
  if (!ok) setReason(reason, std::string("the PNG encoder failed: ") + png.message);
  png_image_free(&png);
  return ok && out.write(bytes.data(), size);
}

PngWrite writePngFile(const std::string& path, const PixelImage& image, Replace replace,
                      std::string* reason, const std::atomic<bool>* stop) {
  const WriteResult result = writeOutputFile(
      path, replace, [&image](OutputStream& out, std::string& why) { return writePng(out, image, &why); }, stop);
  if (result.status == WriteStatus::Failed || result.status == WriteStatus::Terminal) {
    setReason(reason, result.reason);
  }
  return result.status;
}

bool readPngFile(const std::string& path, PixelImage& image, std::string* reason) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    setReason(reason, png.message);
    return false;
  }
  const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  PixelImage out;
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  out.channels = alpha ? 4 : 3;
  out.pixels.resize(PNG_IMAGE_SIZE(png));
  const png_int_32 stride = -static_cast<png_int_32>(out.width * out.channels);
  if (png_image_finish_read(&png, nullptr, out.pixels.data(), stride, nullptr) == 0) {
    setReason(reason, png.message);
    png_image_free(&png);
    return false;
  }
  image = std::move(out);
  return true;
}

}  // namespace orvane
