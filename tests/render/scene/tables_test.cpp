// Body sizes, colour tables, the sphere and ring meshes and the panel layout, without a context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orvane/generation/planet.h"
#include "bodies.h"
#include "panels.h"
#include "orvane/render/sphere.h"

namespace orvane {
namespace {

// Four points of starSphereRadius: one solar radius gives just over 1.0, the scale's top of 1000
// gives 2.0, and an unset -1.0 still gives a radius just under 1.0 rather than nothing.
TEST(BodySizes, StarRadiusFollowsRadiusVsSol) {
  struct Case {
    double expected;
    double radiusVsSol;
  };
  // The last input is the one at which the sphere radius comes out at exactly 1.0, between the
  // unset case and one solar radius.
  const Case cases[] = {
      {1.00099, 1.0},   // one solar radius
      {2.0, 1000.0},    // the top of the scale
      {0.99899, -1.0},  // a star no generation has set
      {1.0, 4318.0 / 431852.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radiusVsSol);
    // The tolerance of 5e-6 is half a unit in the fifth decimal, the precision the expected values
    // are written to.
    EXPECT_NEAR(c.expected, starSphereRadius(c.radiusVsSol), 5e-6);
  }
}

// bodyRadii takes the circumference as mantissa and exponent, so 4.0 and 4 mean 4.0 x 10^4, and
// returns the planet's sphere radius and its cloud sphere radius; a zero and a negative
// circumference both give the same pair, 0.1388 and 0.1361.
TEST(BodySizes, BodyAndCloudSpheresFollowCircumference) {
  struct Case {
    const char* name;
    double body;
    double cloud;
    double mantissa;
    int exponent;
  };
  const Case cases[] = {
      {"rock planet 4.0 x 10^4", 0.1834, 0.1913, 4.0, 4},
      {"gas giant 4.4 x 10^5", 0.6296, 0.7433, 4.4, 5},
      {"size 0", 0.1388, 0.1361, 0.0, 0},
      {"defaults -1.0 x 10^-1", 0.1388, 0.1361, -1.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BodyRadii r = bodyRadii(c.mantissa, c.exponent);
    // 5e-5 is half a unit in the fourth decimal of the expected radii.
    EXPECT_NEAR(c.body, r.body, 5e-5);
    EXPECT_NEAR(c.cloud, r.cloud, 5e-5);
  }
  // The cloud layer lies inside the body below a radius of 1600 (circumference about 10053) and
  // just outside above it.
  EXPECT_LT(bodyRadii(1.0, 4).cloud, bodyRadii(1.0, 4).body);
  // 1.0 x 10^4 = 10000 is below the circumference of about 10053 where the two radii cross, so the
  // clouds lie inside; 1.1 x 10^4 = 11000 is above it, so they lie outside.
  EXPECT_GT(bodyRadii(1.1, 4).cloud, bodyRadii(1.1, 4).body);
}

// Exact float equality with no tolerance, so a colour passes only if every channel equals the
// expected float literal bit for bit.
bool sameColour(const Rgba& a, const Rgba& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// starColour yields an empty result outside 0..16 and otherwise a colour whose alpha is 0.9 at
// every index; indices 11 and 12 share one colour.
TEST(BodyLooks, StarColourByIndex) {
  ASSERT_TRUE(starColour(0));
  EXPECT_TRUE(sameColour(Rgba{0.89f, 0.89f, 0.97f, 0.9f}, *starColour(0)));
  EXPECT_TRUE(sameColour(Rgba{0.97f, 0.97f, 0.0f, 0.9f}, *starColour(7)));
  EXPECT_TRUE(sameColour(Rgba{1.0f, 0.4f, 0.0f, 0.9f}, *starColour(11)));
  EXPECT_TRUE(sameColour(*starColour(11), *starColour(12)));
  EXPECT_TRUE(sameColour(Rgba{0.4f, 0.0f, 0.0f, 0.9f}, *starColour(16)));
  for (int index = 0; index <= 16; ++index) EXPECT_EQ(0.9f, starColour(index)->a) << index;
  EXPECT_FALSE(starColour(-1));
  EXPECT_FALSE(starColour(17));
}

// bodyLook maps a satellite type to a texture, a colour and whether clouds may be drawn; the
// asteroid field and the rock planet share the Venus texture and differ in colour and clouds.
TEST(BodyLooks, BodyByTypeAndCloudTint) {
  const auto asteroids = bodyLook(AsteroidField);
  ASSERT_TRUE(asteroids);
  EXPECT_EQ(TextureImage::Venus, asteroids->texture);
  EXPECT_TRUE(sameColour(Rgba{1.0f, 0.0f, 1.0f, 0.9f}, asteroids->colour));
  EXPECT_FALSE(asteroids->canHaveClouds);

  const auto rock = bodyLook(RockPlanet);
  ASSERT_TRUE(rock);
  EXPECT_EQ(TextureImage::Venus, rock->texture);
  EXPECT_TRUE(sameColour(Rgba{0.71f, 0.43f, 0.11f, 1.0f}, rock->colour));
  EXPECT_TRUE(rock->canHaveClouds);

  const auto giant = bodyLook(GasGiant);
  ASSERT_TRUE(giant);
  EXPECT_EQ(TextureImage::Jupiter, giant->texture);
  EXPECT_FALSE(giant->canHaveClouds);

  // Binds nothing: the texture bound last stays.
  const auto undetermined = bodyLook(Undetermined);
  ASSERT_TRUE(undetermined);
  EXPECT_FALSE(undetermined->texture);
  EXPECT_TRUE(sameColour(Rgba{0.0f, 0.0f, 1.0f, 0.9f}, undetermined->colour));

  // Empty orbits get no look at all, and neither do -1 or 5.
  EXPECT_FALSE(bodyLook(EmptyOrbit));
  EXPECT_FALSE(bodyLook(-1));
  EXPECT_FALSE(bodyLook(5));

  // Only arguments 2, 3 and 4 have tints of their own; every other value tested, 1, 5 and 10,
  // falls back to one shared pale tint.
  EXPECT_TRUE(sameColour(Rgba{0.78f, 0.36f, 0.18f, 1.0f}, cloudTint(2)));
  EXPECT_TRUE(sameColour(Rgba{0.9f, 0.93f, 0.98f, 1.0f}, cloudTint(3)));
  EXPECT_TRUE(sameColour(Rgba{0.3f, 0.85f, 0.23f, 1.0f}, cloudTint(4)));
  for (const int other : {1, 5, 10}) {
    EXPECT_TRUE(sameColour(Rgba{0.9f, 0.9f, 0.98f, 1.0f}, cloudTint(other))) << other;
  }
}

// Records what a mesh would send to GL.
struct RecordingSink {
  // One begin/end group: its primitive mode and, for each vertex, its position and the attributes
  // that were current when it was emitted.
  struct Strip {
    GLenum mode;
    std::vector<SphereVertex> attributes;
    std::vector<std::array<double, 3>> vertices;
  };
  std::vector<Strip> strips;
  // Attributes from the latest normal() call, copied onto every following vertex, as GL keeps a
  // current normal and texture coordinate; begin() does not reset it.
  SphereVertex pending{};
  // Each begin() opens a new strip; vertex() appends to strips.back(), so it must come after a
  // begin().
  void begin(GLenum mode) { strips.push_back({mode, {}, {}}); }
  void normal(const SphereVertex& v) { pending = v; }
  void vertex(double x, double y, double z) {
    strips.back().attributes.push_back(pending);
    strips.back().vertices.push_back({x, y, z});
  }
  // Strips are delimited by begin() alone, so end() records nothing.
  void end() {}
};

TEST(SphereMesh, BandsOfQuadStripsWithUnitNormalsAndWrappingTexture) {
  RecordingSink sink;
  // Centre (1, 2, 3), radius -0.5 and resolution 100: 100 / 2 = 50 bands, each a quad strip of 101
  // columns with two vertices per column.
  emitSphere(1.0, 2.0, 3.0, -0.5, 100, sink);
  ASSERT_EQ(50u, sink.strips.size());
  for (size_t band = 0; band < sink.strips.size(); ++band) {
    const auto& strip = sink.strips[band];
    ASSERT_EQ(static_cast<GLenum>(GL_QUAD_STRIP), strip.mode);
    // 202 = 2 x 101: columns 0 to 100 inclusive, so the first column comes round again at s = 1 to
    // close the seam.
    ASSERT_EQ(202u, strip.vertices.size());
    for (size_t k = 0; k < strip.vertices.size(); ++k) {
      const SphereVertex& v = strip.attributes[k];
      const auto& p = strip.vertices[k];
      const double length = std::hypot(v.normal[0], v.normal[1], v.normal[2]);
      ASSERT_NEAR(1.0, length, 1e-12);
      // |radius| along the normal from the centre.
      ASSERT_NEAR(1.0 + 0.5 * v.normal[0], p[0], 1e-12);
      ASSERT_NEAR(2.0 + 0.5 * v.normal[1], p[1], 1e-12);
      ASSERT_NEAR(3.0 + 0.5 * v.normal[2], p[2], 1e-12);
      // Upper vertex first: t = (2 band + 2) / n, then 2 band / n.
      const bool upper = k % 2 == 0;
      ASSERT_DOUBLE_EQ((2.0 * band + (upper ? 2 : 0)) / 100, v.texCoord[1]);
      ASSERT_DOUBLE_EQ(static_cast<double>(k / 2) / 100, v.texCoord[0]);
    }
    // The seam: the first and last columns meet in space, with s = 0 and s = 1.
    EXPECT_NEAR(strip.vertices.front()[0], strip.vertices[200][0], 1e-12);
    EXPECT_NEAR(strip.vertices.front()[2], strip.vertices[200][2], 1e-12);
    EXPECT_EQ(1.0, strip.attributes[200].texCoord[0]);
  }
  // South pole at the bottom of band 0, north pole at the top of the last band; s starts on +x
  // and turns towards +z.
  EXPECT_NEAR(-1.0, sink.strips.front().attributes[1].normal[1], 1e-12);
  EXPECT_NEAR(1.0, sink.strips.back().attributes[0].normal[1], 1e-12);
  // 25 of 100 steps is a quarter turn from +x, so on the equator the normal there points along +z.
  const SphereVertex equator = sphereVertex(25, 25, false, 100);
  EXPECT_NEAR(1.0, equator.normal[2], 1e-12);

  // The vertex a sphere leaves current is its very last one.
  SphereVertex last{};
  // A negative resolution gives the same last vertex as the resolution-100 mesh drawn above, so
  // its attributes match that mesh's final vertex exactly.
  ASSERT_TRUE(sphereLeavesVertex(-0.5, -100, &last));
  const SphereVertex& drawnLast = sink.strips.back().attributes.back();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(drawnLast.normal[k], last.normal[k]);
  EXPECT_EQ(drawnLast.texCoord[0], last.texCoord[0]);
  EXPECT_EQ(drawnLast.texCoord[1], last.texCoord[1]);
}

// -100 draws the same positions as 100; a resolution of magnitude 3 or a zero radius collapses to
// a single GL_POINTS vertex at the centre, and then sphereLeavesVertex reports false.
TEST(SphereMesh, NegativeResolutionIsTheSameAndDegenerateOnesArePoints) {
  RecordingSink plus;
  RecordingSink minus;
  emitSphere(0, 0, 0, 1.5, 100, plus);
  emitSphere(0, 0, 0, 1.5, -100, minus);
  ASSERT_EQ(plus.strips.size(), minus.strips.size());
  for (size_t s = 0; s < plus.strips.size(); ++s) {
    EXPECT_EQ(plus.strips[s].vertices, minus.strips[s].vertices);
  }

  struct Case {
    const char* name;
    double radius;
    int resolution;
  };
  const Case points[] = {
      {"resolution 3", 1.0, 3}, {"resolution -3", 1.0, -3}, {"radius 0", 0.0, 100}};
  for (const Case& c : points) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    emitSphere(0.25, 0.5, 0.75, c.radius, c.resolution, sink);
    ASSERT_EQ(1u, sink.strips.size());
    EXPECT_EQ(static_cast<GLenum>(GL_POINTS), sink.strips[0].mode);
    EXPECT_EQ((std::vector<std::array<double, 3>>{{0.25, 0.5, 0.75}}), sink.strips[0].vertices);
    SphereVertex last{};
    EXPECT_FALSE(sphereLeavesVertex(c.radius, c.resolution, &last));
  }
  // Resolution 4 is the smallest real sphere: two bands.
  RecordingSink smallest;
  emitSphere(0, 0, 0, 1.0, 4, smallest);
  // 4 / 2 = 2 bands.
  EXPECT_EQ(2u, smallest.strips.size());
}

TEST(OrbitRing, EightyOneVerticesOnceAroundAndABitOver) {
  RecordingSink sink;
  // emitOrbit(6) draws a circle of radius 6 in the y = 0 plane as one line strip.
  emitOrbit(6, sink);
  ASSERT_EQ(1u, sink.strips.size());
  const auto& ring = sink.strips[0];
  EXPECT_EQ(static_cast<GLenum>(GL_LINE_STRIP), ring.mode);
  // 81 vertices, the last at about 8.0 rad, more than one full turn of about 6.28 rad, so the
  // strip overlaps its start rather than closing on it.
  ASSERT_EQ(81u, ring.vertices.size());
  EXPECT_EQ((std::array<double, 3>{0.0, 0.0, 6.0}), ring.vertices.front());
  for (const auto& p : ring.vertices) {
    EXPECT_NEAR(6.0, std::hypot(p[0], p[2]), 1e-12);
    EXPECT_EQ(0.0, p[1]);
  }
  // The last vertex sits just under 8.0 radians, past the start: no closing vertex.
  EXPECT_NEAR(6.0 * std::sin(8.0), ring.vertices.back()[0], 1e-9);
}

TEST(PanelLayout, LinesStepDownFromTheTopLeft) {
  struct Case {
    double x;
    double y;
    int line;
    double xScale;
    double yScale;
    double lineStep;
  };
  // 0.35 is single precision: 0.3499999940395355 once widened.
  const Case cases[] = {
      {-0.5, 0.3499999940395355, 0, 1.0, 1.0, -0.02},
      {-0.5, 0.3499999940395355 - 13 * 0.02, 13, 1.0, 1.0, -0.02},
      {-1.0, 0.3499999940395355 * 2 + 14 * 0.5, 14, 2.0, 2.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const RasterPoint at = panelLinePosition(c.line, c.xScale, c.yScale, c.lineStep);
    EXPECT_DOUBLE_EQ(c.x, at.x);
    EXPECT_DOUBLE_EQ(c.y, at.y);
  }
  // The starting height is the float 0.35f widened to double, not the double 0.35, compared
  // exactly.
  EXPECT_EQ(static_cast<double>(0.35f), panelLinePosition(0, 1.0, 1.0, -0.02).y);
}

// With three planets, selection 0 is the star panel, 1 to 3 a planet panel, and anything beyond or
// below is no panel.
TEST(PanelLayout, SelectionChoosesStarPlanetOrNothing) {
  Star star;
  star.naturalSatellites = 3;
  star.naturalSatellitesHabitable = 3;
  star.planets.resize(3);
  struct Case {
    PanelChoice expected;
    int selected;
  };
  const Case cases[] = {{PanelChoice::Star, 0}, {PanelChoice::Planet, 1}, {PanelChoice::Planet, 3},
                        {PanelChoice::None, 4}, {PanelChoice::None, -1},  {PanelChoice::None, -3}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, choosePanel(star, c.selected)) << c.selected;

  // Seven slots but no records: the star panel only.
  Star bare;
  bare.naturalSatellites = 7;
  bare.naturalSatellitesHabitable = 0;
  EXPECT_EQ(PanelChoice::Star, choosePanel(bare, 0));
  // Slots counted by naturalSatellites without planet records open no planet panel, whether the
  // selection is 1, the slot count 7 or past it.
  for (const int selected : {1, 7, 8}) EXPECT_EQ(PanelChoice::None, choosePanel(bare, selected));
}

}  // namespace
}  // namespace orvane
