// Turns the six BMP images into three textures each (nearest, linear, mipmapped) in the current
// context, and deletes them again. GL and GLU only. Leaves GL_TEXTURE_2D bound to 0 and the pixel
// store alignments as it found them.
#include "orvane/render/textures.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvane/assets/image_files.h"
#include "orvane/image/bmp_reader.h"

namespace orvane {
namespace {

static_assert(kImageFiles.size() == static_cast<std::size_t>(TextureImage::Count));

struct Filter {
  GLint mag;
  GLint min;
  bool mipmapped;
};
// Indexed by the view's filter setting.
constexpr std::array<Filter, 3> kFilters{{
    {GL_NEAREST, GL_NEAREST, false},
    {GL_LINEAR, GL_LINEAR, false},
    {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, true},
}};

// Image rows are padded to 4 bytes. GL's default alignment matches; this holds it for the uploads
// and for gluScaleImage's output even if someone changed it, and puts the old values back.
class RowAlignmentOfFour {
 public:
  RowAlignmentOfFour() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
  }
  ~RowAlignmentOfFour() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
    glPixelStorei(GL_PACK_ALIGNMENT, pack_);
  }
  RowAlignmentOfFour(const RowAlignmentOfFour&) = delete;
  RowAlignmentOfFour& operator=(const RowAlignmentOfFour&) = delete;

 private:
  GLint unpack_ = 4;
  GLint pack_ = 4;
};

std::size_t rgbRowBytes(int width) {
  return (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

std::string joinPath(const std::string& dir, const char* file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

int largestPowerOfTwoAtMost(int n) {
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// So that an error found after the uploads is theirs, not one left over from earlier calls.
void clearGlErrors() {
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// A line naming `path` and what went wrong, as printf would write it.
std::string problemText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string problemText(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Makes the three textures of one image at `size` into `names`. False, with a reason naming
// `path` in `why`, when GL or GLU refused; `names` then stays 0.
bool makeTriple(const BitmapImage& image, const TextureSize& size, const std::string& path,
                std::array<GLuint, 3>& names, std::string& why) {
  RowAlignmentOfFour alignment;
  clearGlErrors();
  const std::uint8_t* pixels = image.getPixels();
  std::vector<std::uint8_t> scaled;
  if (size.width != image.getWidth() || size.height != image.getHeight()) {
    scaled.resize(rgbRowBytes(size.width) * static_cast<std::size_t>(size.height));
    const GLint err =
        gluScaleImage(GL_RGB, image.getWidth(), image.getHeight(), GL_UNSIGNED_BYTE, pixels,
                      size.width, size.height, GL_UNSIGNED_BYTE, scaled.data());
    if (err != 0) {
      why = problemText("%s: cannot scale to %d x %d: %s", path.c_str(), size.width, size.height,
                        reinterpret_cast<const char*>(gluErrorString(err)));
      return false;
    }
    pixels = scaled.data();
  }

  glGenTextures(3, names.data());
  GLint mipmapError = 0;
  for (std::size_t f = 0; f < kFilters.size(); ++f) {
    glBindTexture(GL_TEXTURE_2D, names[f]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kFilters[f].mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kFilters[f].min);
    if (kFilters[f].mipmapped) {
      mipmapError = gluBuild2DMipmaps(GL_TEXTURE_2D, 3, size.width, size.height, GL_RGB,
                                      GL_UNSIGNED_BYTE, pixels);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, 3, size.width, size.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                   pixels);
    }
  }
  // The mipmapped texture stays bound: the first frame's text, drawn before any body binds one,
  // takes its colour from it.
  const GLenum glError = glGetError();
  if (glError == GL_NO_ERROR && mipmapError == 0) return true;

  // A texture GL did not take would draw as plain white; better to say so and draw untextured.
  // Deleting the bound name binds 0 again.
  glDeleteTextures(3, names.data());
  names = {};
  const GLenum shown = mipmapError != 0 ? static_cast<GLenum>(mipmapError) : glError;
  why = problemText("%s: OpenGL refused its %d x %d textures: %s", path.c_str(), size.width,
                    size.height, reinterpret_cast<const char*>(gluErrorString(shown)));
  return false;
}

}  // namespace

int nearestPowerOfTwo(int n) {
  if (n <= 1) return 1;
  long long above = 1;
  while (above < n) above *= 2;
  const long long below = above / 2;
  if (above == n) return n;
  return (n - below < above - n) ? static_cast<int>(below) : static_cast<int>(above);
}

bool supportsNonPowerOfTwo(const char* version, const char* extensions) {
  // Every GL from 2.0 on takes any size.
  if (version != nullptr && std::atoi(version) >= 2) return true;
  if (extensions == nullptr) return false;
  static constexpr char kName[] = "GL_ARB_texture_non_power_of_two";
  const std::size_t length = std::strlen(kName);
  for (const char* at = std::strstr(extensions, kName); at != nullptr;
       at = std::strstr(at + 1, kName)) {
    const bool startsWord = at == extensions || at[-1] == ' ';
    const bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

TextureLimits queryTextureLimits() {
  TextureLimits limits;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0) limits.maxSize = maxSize;
  limits.nonPowerOfTwo =
      supportsNonPowerOfTwo(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                            reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
  return limits;
}

TextureSize levelZeroSize(int width, int height, const TextureLimits& limits) {
  TextureSize size{false, width, height};
  if (width <= 0 || height <= 0 || width > limits.maxSize || height > limits.maxSize) return size;
  size.fits = true;
  if (limits.nonPowerOfTwo) return size;
  // Rounding up may pass a limit that is not itself a power of two.
  const int cap = largestPowerOfTwoAtMost(limits.maxSize);
  size.width = std::min(nearestPowerOfTwo(width), cap);
  size.height = std::min(nearestPowerOfTwo(height), cap);
  return size;
}

TextureSet::TextureSet(TextureSet&& other) noexcept : names_(other.names_) { other.names_ = {}; }

TextureSet& TextureSet::operator=(TextureSet&& other) noexcept {
  if (this != &other) {
    release();
    names_ = other.names_;
    other.names_ = {};
  }
  return *this;
}

TextureSet::~TextureSet() { release(); }

void TextureSet::release() noexcept {
  for (auto& triple : names_) {
    if (triple[0] != 0 || triple[1] != 0 || triple[2] != 0) glDeleteTextures(3, triple.data());
    triple = {};
  }
}

bool TextureSet::load(const std::string& dataDir, std::vector<std::string>* problems) {
  return load(dataDir, queryTextureLimits(), problems);
}

bool TextureSet::load(const std::string& dataDir, const TextureLimits& limits,
                      std::vector<std::string>* problems) {
  auto report = [problems](std::string why) {
    if (problems != nullptr) problems->push_back(std::move(why));
  };
  release();
  bool any = false;
  // One object, loaded again in place for each file; its buffers go when it does.
  BitmapImage image;
  for (std::size_t i = 0; i < kImageFiles.size(); ++i) {
    const std::string path = joinPath(dataDir, kImageFiles[i]);
    if (image.load(path) != 0) {
      report(path + ": " + image.error());
      continue;
    }
    const TextureSize size = levelZeroSize(image.getWidth(), image.getHeight(), limits);
    if (!size.fits) {
      report(problemText("%s: %d x %d pixels is larger than this display's largest texture (%d)",
                         path.c_str(), image.getWidth(), image.getHeight(), limits.maxSize));
      continue;
    }
    std::string why;
    if (makeTriple(image, size, path, names_[i], why)) {
      any = true;
    } else {
      report(why);
    }
  }
  return any;
}

bool TextureSet::complete() const {
  for (const auto& triple : names_) {
    if (triple[0] == 0 || triple[1] == 0 || triple[2] == 0) return false;
  }
  return true;
}

GLuint TextureSet::name(TextureImage image, int filter) const {
  const int index = static_cast<int>(image);
  if (index < 0 || index >= static_cast<int>(names_.size()) || filter < 0 || filter > 2) return 0;
  return names_[static_cast<std::size_t>(index)][static_cast<std::size_t>(filter)];
}

}  // namespace orvane
