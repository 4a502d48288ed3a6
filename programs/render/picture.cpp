#include "picture.h"

#include <cstdio>

#include "offscreen/offscreen_context.h"
#include "render/frame_capture.h"
#include "render/projection.h"
#include "render/scene.h"

namespace orvane {

std::optional<PixelImage> renderPicture(const Star& star, const ViewState& view, int width,
                                        int height, const std::string& dataDir,
                                        std::string& error) {
  std::optional<OffscreenContext> context = OffscreenContext::create(width, height, error);
  if (!context) return std::nullopt;
  // The window's order: projection for the drawable size, then the scene.
  resizeScene(width, height);
  // Declared after the context, so its GL names go while the context still holds them.
  Scene scene;
  const bool ready = scene.init(dataDir);
  for (const std::string& problem : scene.problems()) {
    std::fprintf(stderr, "orvane-render: %s\n", problem.c_str());
  }
  if (!ready) {
    error = "no image could be read from " + dataDir;
    return std::nullopt;
  }
  // A frame's text is textured and lit with what the frame before it left bound, so the window
  // shows its settled picture from the second frame of a state on; the speeds stay 0, so both
  // frames are of the same angles.
  ViewState still = view;
  still.xSpeed = 0.0f;
  still.ySpeed = 0.0f;
  scene.draw(star, still);
  scene.draw(star, still);
  return readFrame(width, height);
}

}  // namespace orvane
