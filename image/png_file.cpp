// PNG files through libpng's simplified API, which does its own error recovery (no setjmp here).
#include "image/png_file.h"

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

// The temporary name lives in the target's folder so that the final step is a rename or link
// inside one file system.
std::string temporaryName(const std::string& path) {
  return path + ".part-" + std::to_string(static_cast<long>(getpid()));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

bool encode(std::FILE* file, const PixelImage& image, std::string* reason) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // A negative stride reads the rows from the last one up: the file's first row is the top.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * image.channels);
  const int ok = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), stride, nullptr);
  if (ok == 0) setReason(reason, std::string("the PNG encoder failed: ") + png.message);
  png_image_free(&png);
  return ok != 0;
}

}  // namespace

PngWrite writePngFile(const std::string& path, const PixelImage& image, bool replaceExisting,
                      std::string* reason) {
  if (!validImage(image)) {
    setReason(reason, "the picture has no pixels or an unsupported layout");
    return PngWrite::Failed;
  }
  if (!replaceExisting && access(path.c_str(), F_OK) == 0) return PngWrite::Exists;

  const std::string temporary = temporaryName(path);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) {
    setReason(reason, std::strerror(errno));
    return PngWrite::Failed;
  }
  bool written = encode(file.get(), image, reason);
  if (written && std::fflush(file.get()) != 0) {
    setReason(reason, std::strerror(errno));
    written = false;
  }
  if (written && fsync(fileno(file.get())) != 0 && errno != EINVAL) {
    setReason(reason, std::strerror(errno));
    written = false;
  }
  if (std::fclose(file.release()) != 0 && written) {
    setReason(reason, std::strerror(errno));
    written = false;
  }
  if (!written) {
    std::remove(temporary.c_str());
    return PngWrite::Failed;
  }

  PngWrite result = PngWrite::Written;
  if (replaceExisting) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
      setReason(reason, std::strerror(errno));
      result = PngWrite::Failed;
    }
  } else if (link(temporary.c_str(), path.c_str()) != 0) {
    // link() never replaces: a name taken meanwhile is reported, not overwritten.
    if (errno == EEXIST) {
      result = PngWrite::Exists;
    } else if ((errno == EPERM || errno == EOPNOTSUPP) && access(path.c_str(), F_OK) != 0 &&
               std::rename(temporary.c_str(), path.c_str()) == 0) {
      // A file system without hard links: the check just before the rename is the best left.
    } else {
      setReason(reason, std::strerror(errno));
      result = PngWrite::Failed;
    }
  }
  std::remove(temporary.c_str());
  return result;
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
