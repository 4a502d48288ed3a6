// An offscreen window stand-in (640x480 unless asked) for scene tests: an EGL context with the
// window's projection, a Data folder of generated images, and one Scene drawn into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvane/controls/view_state.h"
#include "offscreen_gl.h"
#include "orvane/generation/star.h"
#include "orvane/render/scene.h"

namespace orvane::test_support {

enum class Images {
  White,      // every texel white: a body shows its tint (times its light) and nothing else
  Patterned,  // stripes and gradients that differ per image, so texture coordinates show
};

// The six images as 24-bit BMP files in a fresh temporary folder, removed with the object.
class DataFolder {
 public:
  explicit DataFolder(Images images);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class SceneRig {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // Images made for the test, or those of an existing Data folder.
  explicit SceneRig(Images images);
  // A window of another size, set up as the window sets itself up for it.
  SceneRig(Images images, int width, int height);
  explicit SceneRig(const std::string& dataDir);
  bool ok() const { return ready_; }
  const char* renderer() const;

  // Draws one frame (advancing the angles in `view`) and returns its RGBA bytes, bottom row first.
  std::vector<std::uint8_t> frame(const Star& star, ViewState& view, const WindowText& text = {});
  // One pixel of the last frame as 0xRRGGBB (x from the left, y from the bottom).
  std::uint32_t pixel(int x, int y) const { return gl_.pixel(x, y); }
  // Where a point of the frame's tilted, zoomed system lands on screen, for the view given.
  void project(const ViewState& view, double x, double y, double z, double* winX,
               double* winY) const;

  Scene& scene() { return scene_; }

 private:
  void setUp(const std::string& dataDir);

  int width_ = kWidth;
  int height_ = kHeight;
  OffscreenGl gl_;
  std::unique_ptr<DataFolder> made_;
  // Destroyed before the context above.
  Scene scene_;
  bool ready_ = false;
  int dumped_ = 0;
};

// A star with no planets, of colour index 7 (yellow) and one solar radius.
void makeBareStar(Star& star);
// A star with the given slots, circumference 4.0 x 10^4 each (clouds just outside the body),
// speeds 1.
void makeStarWithSlots(Star& star, const std::vector<int>& satelliteTypes, int atmosphere);

// Saves RGBA bytes as raw, for `convert -size 640x480 -depth 8 rgba:f.raw -flip f.png`.
void dumpRaw(const std::vector<std::uint8_t>& pixels, const std::string& path);

}  // namespace orvane::test_support
