// The colour a star is shown in, by its colour index: the index its description text carries.
// One table for every picture of a star, the viewer's sphere and the printed sheet's swatch.
#pragma once

#include <optional>

namespace orvane {

struct StarRgb {
  float r = 0.0f;  // 0..1
  float g = 0.0f;
  float b = 0.0f;
};

// For colour index 0..16; none for any other index (a phenomenon's or a cluster's).
std::optional<StarRgb> starRgb(int colourIndex);

}  // namespace orvane
