// The six texture triples of the scene, made from the BMP images for the current GL context.
// Knows GL and GLU, never SDL. Owned beside the context and destroyed before it.
#pragma once

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

namespace orvane {

// In the order of kImageFiles (assets/image_files.h), the order the images are loaded.
enum class TextureImage { Sun, EarthCloud, EarthCloudMask, Earth, Jupiter, Venus, Count };

// What the current context can take as a level-0 texture.
struct TextureLimits {
  int maxSize = 64;            // GL_MAX_TEXTURE_SIZE (64 is the least any GL must offer)
  bool nonPowerOfTwo = false;  // sizes other than powers of two allowed
};

// Reads the limits of the current context.
TextureLimits queryTextureLimits();
// From the context's version and extension strings (either may be null).
bool supportsNonPowerOfTwo(const char* version, const char* extensions);

// The level-0 size an image of width x height (both > 0) gets: itself, or each side moved to its
// nearest power of two when the context needs that. `fits` is false when a side exceeds maxSize.
struct TextureSize {
  bool fits = false;
  int width = 0;
  int height = 0;
};
TextureSize levelZeroSize(int width, int height, const TextureLimits& limits);
// The power of two nearest to n >= 1 (the larger one on a tie).
int nearestPowerOfTwo(int n);

class TextureSet {
 public:
  TextureSet() = default;
  TextureSet(const TextureSet&) = delete;
  TextureSet& operator=(const TextureSet&) = delete;
  TextureSet(TextureSet&& other) noexcept;
  TextureSet& operator=(TextureSet&& other) noexcept;
  ~TextureSet();  // deletes the names it made; needs the context still current

  // Loads each of kImageFiles from dataDir into three textures each (nearest, linear,
  // mipmapped). A file that fails is skipped, its triple stays 0, and a line naming it and why is
  // added to `problems` (when given) for the program to print. True when at least one image
  // became textures. Names from an earlier load are deleted first.
  bool load(const std::string& dataDir, std::vector<std::string>* problems = nullptr);
  // The same with given limits instead of the context's (tests use it to act as a smaller GL).
  bool load(const std::string& dataDir, const TextureLimits& limits,
            std::vector<std::string>* problems = nullptr);

  // The texture name for `image` at filter 0..2 (0 when that image did not load).
  GLuint name(TextureImage image, int filter) const;
  // True when every image became its three textures.
  bool complete() const;

 private:
  void release() noexcept;

  std::array<std::array<GLuint, 3>, static_cast<int>(TextureImage::Count)> names_{};
};

}  // namespace orvane
