#include "offscreen_gl.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdio>

namespace orvane::testing {

OffscreenGl::OffscreenGl(int width, int height)
    : width_(width), height_(height), buffer_(static_cast<size_t>(width) * height * 4) {
  OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  if (ctx == nullptr) return;
  context_ = ctx;
  makeCurrent();
  // GL calls resolve to the first library that defines them: when libGL comes before libOSMesa in
  // the link order, they reach a dispatcher with no current context and do nothing.
  if (glGetString(GL_VERSION) == nullptr) {
    std::fprintf(stderr,
                 "offscreen GL: calls do not reach OSMesa; link orvane_offscreen_gl first\n");
    OSMesaDestroyContext(ctx);
    context_ = nullptr;
  }
}

OffscreenGl::~OffscreenGl() {
  if (context_ != nullptr) OSMesaDestroyContext(static_cast<OSMesaContext>(context_));
}

void OffscreenGl::makeCurrent() {
  if (context_ == nullptr) return;
  OSMesaMakeCurrent(static_cast<OSMesaContext>(context_), buffer_.data(), GL_UNSIGNED_BYTE, width_,
                    height_);
  // Rows bottom first, as glReadPixels returns them.
  OSMesaPixelStore(OSMESA_Y_UP, 1);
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

}  // namespace orvane::testing
