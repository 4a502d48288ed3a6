// The six images the scene is drawn with: the one list of their file names, used by the painter
// that makes them, the texture loader that reads them and the folder search that looks for them.
// Standard library only.
#pragma once

#include <array>

namespace orvane {

// In loading order: the texture loader's TextureImage enum follows it.
constexpr std::array<const char*, 6> kImageFiles{
    "sunmap.bmp",   "earthcloudmap.bmp", "earthcloudmapmask.bmp",
    "earthmap.bmp", "jupitermap.bmp",    "venusmap.bmp",
};

}  // namespace orvane
