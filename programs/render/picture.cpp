#include "picture.h"

#include "render/frame_capture.h"
#include "render/projection.h"
#include "render/scene.h"

namespace orvane {

PictureRenderer::PictureRenderer(OffscreenContext context)
    : context_(std::move(context)), scene_(std::make_unique<Scene>()) {}
PictureRenderer::PictureRenderer(PictureRenderer&&) noexcept = default;
PictureRenderer::~PictureRenderer() {
  // Another context may have been made current since; the scene's names belong to this one.
  if (scene_) context_.makeCurrent();
  scene_.reset();
}

std::optional<PictureRenderer> PictureRenderer::create(int width, int height,
                                                       const std::string& dataDir,
                                                       std::string& error) {
  std::optional<OffscreenContext> context = OffscreenContext::create(width, height, error);
  if (!context) return std::nullopt;
  PictureRenderer renderer(std::move(*context));
  // The window's order: projection for the drawable size, then the scene.
  resizeScene(width, height);
  if (!renderer.scene_->init(dataDir)) {
    error = "no image could be read from " + dataDir;
    return std::nullopt;
  }
  return renderer;
}

PixelImage PictureRenderer::draw(const Star& star, const ViewState& view) {
  // A frame's text is textured and lit with what the frame before it left bound, so the window
  // shows its settled picture from the second frame of a state on; the speeds stay 0, so both
  // frames are of the same angles. The first frame also sets all that the last picture left.
  ViewState still = view;
  still.xSpeed = 0.0f;
  still.ySpeed = 0.0f;
  scene_->draw(star, still);
  scene_->draw(star, still);
  return readFrame(context_.width(), context_.height());
}

std::optional<PixelImage> renderPicture(const Star& star, const ViewState& view, int width,
                                        int height, const std::string& dataDir,
                                        std::string& error) {
  std::optional<PictureRenderer> renderer = PictureRenderer::create(width, height, dataDir, error);
  if (!renderer) return std::nullopt;
  return renderer->draw(star, view);
}

bool writePicture(const std::string& path, const PixelImage& picture, std::string& error) {
  return writePngFile(path, picture, /*replaceExisting=*/true, &error) == PngWrite::Written;
}

}  // namespace orvane
