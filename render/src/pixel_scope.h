// Drawing in window pixels over whatever the frame holds, leaving GL as it was found: the help
// overlay and the body labels draw inside one such scope. GL only, no SDL.
#pragma once

namespace orvane {

struct ViewportSize {
  int width;
  int height;
};
// The size of GL's current viewport, in pixels.
ViewportSize viewportSize();

class WindowPixelScope {
 public:
  // Pushes every attribute and both matrices, then sets window pixels of a width x height
  // viewport (y upwards, as GL counts) with lighting, colour material, texturing, depth test and
  // culling off and the usual alpha blending function chosen (blending itself stays as it was).
  WindowPixelScope(int width, int height);
  // Pops what the constructor pushed: the frames after it are drawn as if it had never been.
  ~WindowPixelScope();

  WindowPixelScope(const WindowPixelScope&) = delete;
  WindowPixelScope& operator=(const WindowPixelScope&) = delete;
};

}  // namespace orvane
