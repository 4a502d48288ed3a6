// The six texture triples of the scene, made from the BMP images for the current GL context.
// Knows GL and GLU, never SDL. Owned beside the context and destroyed before it.
#pragma once

#include <GL/gl.h>

#include <array>
#include <string>

namespace orvane {

// In the order the images are loaded.
enum class TextureImage { Sun, EarthCloud, EarthCloudMask, Earth, Jupiter, Venus, Count };

class TextureSet {
 public:
  TextureSet() = default;
  TextureSet(const TextureSet&) = delete;
  TextureSet& operator=(const TextureSet&) = delete;
  TextureSet(TextureSet&& other) noexcept;
  TextureSet& operator=(TextureSet&& other) noexcept;
  ~TextureSet();  // deletes the names it made; needs the context still current

  // Loads "<dataDir>/sunmap.bmp" ... "<dataDir>/venusmap.bmp" into three textures each (nearest,
  // linear, mipmapped). A file that fails is skipped with its stderr message and its triple stays 0.
  // True when at least one image became textures.
  bool load(const std::string& dataDir);

  // The texture name for `image` at filter 0..2 (0 when that image did not load).
  GLuint name(TextureImage image, int filter) const;

 private:
  std::array<std::array<GLuint, 3>, static_cast<int>(TextureImage::Count)> names_{};
};

}  // namespace orvane
