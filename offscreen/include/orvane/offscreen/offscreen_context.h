// An OpenGL context that needs no display: EGL on Mesa's surfaceless platform, a desktop-GL
// compatibility context (fixed function, immediate mode, display lists, GLU), drawing into a
// framebuffer object that stands in for a window's back buffer. Knows EGL and GL, never SDL.
//
// Missing: multisampling and stencil (the viewer's window has neither).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace orvane {

class OffscreenContext {
 public:
  // A width x height RGBA8 colour buffer with the deepest depth buffer the driver offers (a
  // window asking for "at least 16 bits" gets the deepest too), made current and bound for both
  // drawing and reading, viewport set to the whole buffer. Nothing on failure, with `error`
  // saying why in a sentence. 0 < width, height.
  static std::optional<OffscreenContext> create(int width, int height, std::string& error);

  OffscreenContext(OffscreenContext&& other) noexcept;
  OffscreenContext& operator=(OffscreenContext&& other) noexcept;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  // Deletes the framebuffer (making the context current for it), then the context.
  ~OffscreenContext();

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  // True when triangles are rasterized exactly as in a window of the same driver (Mesa draws a
  // window's buffer flipped; the framebuffer is flipped likewise where the driver can).
  bool drawsLikeAWindow() const { return likeAWindow_; }
  // Makes this context current on the calling thread with its framebuffer bound.
  bool makeCurrent();

  struct Egl;  // the display, context and GL names; defined in the source

 private:
  OffscreenContext() = default;
  void release() noexcept;

  std::unique_ptr<Egl> egl_;
  int width_ = 0;
  int height_ = 0;
  int depthBits_ = 0;
  bool likeAWindow_ = false;
};

}  // namespace orvane
