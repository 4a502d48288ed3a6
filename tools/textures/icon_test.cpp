// The icon at the sizes a desktop asks for: a warm opaque sun in the middle, transparent corners,
// cooler bodies (ring, planet) around it, smooth edges, and no colour hidden under zero alpha.
#include "icon.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel at(const orvane::textures::IconImage& icon, int x, int y) {
  const std::uint8_t* p = icon.rgba.data() + 4 * (static_cast<std::size_t>(y) * icon.size + x);
  return {p[0], p[1], p[2], p[3]};
}

TEST(Icon, SunInTheMiddleOnATransparentGround) {
  for (int size : {16, 24, 48, 256}) {
    SCOPED_TRACE(size);
    const orvane::textures::IconImage icon = orvane::textures::paintIcon(size);
    ASSERT_EQ(icon.size, size);
    ASSERT_EQ(icon.rgba.size(), 4u * size * size);

    const int last = size - 1;
    for (Pixel corner :
         {at(icon, 0, 0), at(icon, last, 0), at(icon, 0, last), at(icon, last, last)})
      EXPECT_EQ(0, corner.a);

    const Pixel centre = at(icon, size / 2, size / 2);
    EXPECT_EQ(255, centre.a);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.r, centre.b + 60);

    int cool = 0, partial = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = at(icon, x, y);
        if (p.a == 0) {
          EXPECT_EQ(0, p.r + p.g + p.b) << x << "," << y;
        }
        if (p.a > 128 && p.b > p.r) ++cool;
        if (p.a > 0 && p.a < 255) ++partial;
      }
    }
    EXPECT_GT(cool, 0) << "no ring or planet";
    EXPECT_GT(partial, 0) << "edges are not smoothed";
  }
}

}  // namespace
