// The viewer's picture of a system, drawn without a window: an offscreen context of the
// picture's size, the viewer's projection and scene, and its settled frame read back.
#pragma once

#include <optional>
#include <string>

#include "image/png_file.h"
#include "orvane/generation/star.h"
#include "render/view_state.h"

namespace orvane {

// The frame the viewer's window settles on for `star` and `view` at width x height, with the
// images of `dataDir`. Nothing on failure, with `error` saying why in a sentence.
std::optional<PixelImage> renderPicture(const Star& star, const ViewState& view, int width,
                                        int height, const std::string& dataDir, std::string& error);

}  // namespace orvane
