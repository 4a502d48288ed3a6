#include "orvane/generation/star_colour.h"

#include <array>

namespace orvane {
namespace {

// By colour index. Orangish red repeats reddish orange on purpose.
constexpr std::array<StarRgb, 17> kStarColours{{
    {0.89f, 0.89f, 0.97f},  // extremely bright blue-white
    {0.79f, 0.81f, 0.97f},  // very bright blue-white
    {0.59f, 0.64f, 0.97f},  // blue-white
    {0.9f, 0.88f, 0.97f},   // bluish white
    {0.97f, 0.97f, 0.97f},  // white
    {0.97f, 0.97f, 0.83f},  // yellowish white
    {0.97f, 0.97f, 0.74f},  // whitish yellow
    {0.97f, 0.97f, 0.0f},   // yellow
    {0.97f, 0.82f, 0.27f},  // orangish yellow
    {0.97f, 0.69f, 0.0f},   // yellowish orange
    {1.0f, 0.6f, 0.0f},     // orange
    {1.0f, 0.4f, 0.0f},     // reddish orange
    {1.0f, 0.4f, 0.0f},     // orangish red
    {1.0f, 0.0f, 0.0f},     // bright red
    {0.8f, 0.0f, 0.0f},     // deep red
    {0.6f, 0.0f, 0.0f},     // dull red
    {0.4f, 0.0f, 0.0f},     // dim red
}};

}  // namespace

std::optional<StarRgb> starRgb(int colourIndex) {
  if (colourIndex < 0 || colourIndex >= static_cast<int>(kStarColours.size())) return std::nullopt;
  return kStarColours[static_cast<std::size_t>(colourIndex)];
}

}  // namespace orvane
