// An offscreen OpenGL context for tests and benchmarks that need no display: Mesa's OSMesa,
// rendering into memory. RAII: the context and its buffer live as long as the object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::testing {

class OffscreenGl {
 public:
  // An RGBA context of width x height with a 16-bit depth buffer, made current on creation.
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool ok() const { return context_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  void makeCurrent();

  // The colour buffer as RGBA bytes, bottom row first (glReadPixels after glFinish).
  std::vector<std::uint8_t> readPixels() const;
  // One pixel (x from the left, y from the bottom) as 0xRRGGBB.
  std::uint32_t pixel(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> buffer_;
  void* context_ = nullptr;  // OSMesaContext
};

}  // namespace orvane::testing
