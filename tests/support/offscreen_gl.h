// An offscreen OpenGL context for tests and benchmarks that need no display: the program's own
// EGL surfaceless context, with helpers to read its pixels back. RAII: the context and its
// framebuffer live as long as the object.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orvane/offscreen/offscreen_context.h"

namespace orvane::test_support {

class OffscreenGl {
 public:
  // An RGBA context of width x height with a depth buffer, made current on creation, on Mesa's
  // software rasterizer unless the environment says otherwise. When none can be had, ok() is
  // false and stderr says why.
  OffscreenGl(int width, int height);
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool ok() const { return context_.has_value(); }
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
  std::optional<OffscreenContext> context_;
};

}  // namespace orvane::test_support
