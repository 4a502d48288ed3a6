#include "offscreen_gl.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvane::test_support {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
  // Mesa's software rasterizer everywhere, GPU or not, so that the pixels the tests expect hold
  // on any machine. LIBGL_ALWAYS_SOFTWARE=0 in the environment still picks the GPU.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", /*overwrite=*/0);
  std::string error;
  context_ = OffscreenContext::create(width, height, error);
  if (!context_) std::fprintf(stderr, "offscreen GL: %s\n", error.c_str());
}

void OffscreenGl::makeCurrent() {
  if (context_) context_->makeCurrent();
}

std::vector<std::uint8_t> OffscreenGl::readPixels() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  glFinish();
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return out;
}

std::uint32_t OffscreenGl::pixel(int x, int y) const {
  std::uint8_t rgba[4] = {0, 0, 0, 0};
  glFinish();
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
}

}  // namespace orvane::test_support
