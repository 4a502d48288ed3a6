// The program's icon: a sun with a planet on a tilted orbit ring, painted with coverage
// anti-aliasing on a transparent background at any size. Standard library only.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane::textures {

// RGBA pixels, straight (not premultiplied) alpha, rows bottom first, tightly packed.
struct IconImage {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // 4 * size * size
};

// size >= 1.
IconImage paintIcon(int size);

}  // namespace orvane::textures
