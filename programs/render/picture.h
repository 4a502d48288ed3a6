// The viewer's picture of a system, drawn without a window: an offscreen context of the
// picture's size, the viewer's projection and scene, and its settled frame read back. One
// context and one scene serve any number of pictures of that size.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "image/png_file.h"
#include "offscreen/offscreen_context.h"
#include "orvane/generation/star.h"
#include "render/view_state.h"

namespace orvane {

class Scene;

class PictureRenderer {
 public:
  // A context of width x height, current on the calling thread, and a scene with the images of
  // `dataDir`. Nothing on failure, with `error` saying why in a sentence.
  static std::optional<PictureRenderer> create(int width, int height, const std::string& dataDir,
                                               std::string& error);

  PictureRenderer(PictureRenderer&&) noexcept;
  // Member-wise assignment would drop the old context before the old scene's names.
  PictureRenderer& operator=(PictureRenderer&&) = delete;
  ~PictureRenderer();

  // The frame the viewer's window settles on for `star` and `view`, whatever was drawn before:
  // the same pixels as the first picture of a fresh renderer.
  PixelImage draw(const Star& star, const ViewState& view);

 private:
  explicit PictureRenderer(OffscreenContext context);

  // The scene's GL names must go while the context still holds them: context first, so it is
  // destroyed last.
  OffscreenContext context_;
  std::unique_ptr<Scene> scene_;
};

// One picture from a renderer of its own (what a one-key run draws).
std::optional<PixelImage> renderPicture(const Star& star, const ViewState& view, int width,
                                        int height, const std::string& dataDir, std::string& error);

// Writes `picture` as a PNG file at `path`, replacing a file there. False with `error` saying why
// (without the path) when the file could not be written.
bool writePicture(const std::string& path, const PixelImage& picture, std::string& error);

}  // namespace orvane
