// Frames rendered offscreen: the cached meshes against the straightforward ones byte for byte, and
// what a person would look for in a frame (tints, rings, marker, panel, clouds, light).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orvane/render/scene.h"
#include "orvane/render/sphere.h"
#include "scene_fixture.h"

namespace orvane::test_support {
namespace {

struct Rgb {
  int r;
  int g;
  int b;
};
Rgb split(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 16), static_cast<int>((pixel >> 8) & 0xff),
          static_cast<int>(pixel & 0xff)};
}

// Keys of generated systems: eleven slots of several kinds; a class B star without slots; a
// phenomenon (no colour, radius -1.0, no slots).
constexpr int kRichKey = 1765500179;
constexpr int kBareKey = 1765500000;
constexpr int kPhenomenonKey = 1765500030;

struct ViewCase {
  const char* name;
  ViewState view;
};

std::vector<ViewCase> viewCases() {
  std::vector<ViewCase> cases;
  cases.push_back({"start", ViewState{}});
  ViewState turning;
  turning.xSpeed = 0.7f;
  turning.ySpeed = 1.3f;
  turning.zoom = -14.0f;
  cases.push_back({"turning, zoomed out", turning});
  ViewState dark = turning;
  dark.lighting = false;
  dark.selectedPlanet = 2;
  cases.push_back({"lighting off, slot 2", dark});
  ViewState plain = turning;
  plain.clouds = false;
  plain.orbits = false;
  plain.filter = 0;
  plain.selectedPlanet = 1;
  plain.yRotation = 1234.5f;
  cases.push_back({"no clouds, no orbits, nearest", plain});
  ViewState linear = turning;
  linear.filter = 1;
  linear.selectedPlanet = -3;
  linear.xRotation = -60.0f;
  cases.push_back({"linear, from below", linear});
  return cases;
}

// A warm-up frame first: a frame's text is textured and lit with what the previous frame left.
std::vector<std::vector<std::uint8_t>> frames(SceneRig& rig, Scene::MeshPath path, const Star& star,
                                              ViewState view, int count) {
  rig.scene().setMeshPath(path);
  std::vector<std::vector<std::uint8_t>> out;
  rig.frame(star, view);
  for (int i = 0; i < count; ++i) out.push_back(rig.frame(star, view));
  return out;
}

TEST(ScenePixels, CachedMeshesDrawTheSamePixelsAsTheStraightforwardPath) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  std::vector<std::pair<std::string, Star*>> systems;
  Star rich;
  rich.regenerate(kRichKey, nullptr);
  systems.emplace_back("rich", &rich);
  Star bare;
  bare.regenerate(kBareKey, nullptr);
  systems.emplace_back("bare", &bare);
  Star phenomenon;
  phenomenon.regenerate(kPhenomenonKey, nullptr);
  systems.emplace_back("phenomenon", &phenomenon);
  // Every kind of slot, clouds of each tint, and an undetermined slot after a clouded planet.
  Star kinds;
  makeStarWithSlots(kinds, {RockPlanet, Undetermined, GasGiant, AsteroidField, EmptyOrbit, 7}, 3);
  kinds.colourIndex = 12;
  kinds.planets[2].circumferenceMantissa = 4.4;
  kinds.planets[2].circumferenceExponent = 5;
  kinds.planets[0].atmosphere = 2;
  systems.emplace_back("every kind", &kinds);

  for (const auto& [name, star] : systems) {
    for (const ViewCase& c : viewCases()) {
      SCOPED_TRACE(name + ": " + c.name);
      const auto reference = frames(rig, Scene::MeshPath::Straightforward, *star, c.view, 3);
      const auto cached = frames(rig, Scene::MeshPath::Cached, *star, c.view, 3);
      for (size_t f = 0; f < reference.size(); ++f) {
        size_t differing = 0;
        for (size_t k = 0; k < reference[f].size(); ++k)
          differing += reference[f][k] != cached[f][k];
        EXPECT_EQ(0u, differing) << "bytes differ in frame " << f;
        if (differing != 0 && std::getenv("ORVANE_DUMP") != nullptr) {
          dumpRaw(reference[f], "/tmp/scene-reference.raw");
          dumpRaw(cached[f], "/tmp/scene-cached.raw");
        }
      }
    }
  }
}

// The pixels around a screen point (3x3): a line of width 1 may fall next to the projected point.
bool anyNear(const SceneRig& rig, double x, double y, bool (*test)(Rgb)) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (test(split(rig.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy)))) return true;
    }
  }
  return false;
}
bool magenta(Rgb c) { return c.r > 60 && c.b > 60 && c.g < 30; }
bool lit(Rgb c) { return c.r + c.g + c.b > 0; }

int nonBlackIn(const std::vector<std::uint8_t>& frame, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t at = (static_cast<size_t>(y) * SceneRig::kWidth + x) * 4;
      count += (frame[at] | frame[at + 1] | frame[at + 2]) != 0;
    }
  }
  return count;
}

// A frame drawn after the same frame: the text of a frame is textured and lit with what the frame
// before left current, so frames compared with each other must follow like frames.
std::vector<std::uint8_t> settledFrame(SceneRig& rig, const Star& star, const ViewState& view) {
  ViewState first = view;
  rig.frame(star, first);
  ViewState second = view;
  return rig.frame(star, second);
}

TEST(ScenePixels, StarCentreCarriesItsColourTableTint) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  struct Case {
    Rgb expected;
    int colourIndex;
  };
  // Unlit, a white texture times the tint; an index outside the table keeps the frame's white.
  const Case cases[] = {{{247, 247, 0}, 7},  {{255, 0, 0}, 13},     {{150, 163, 247}, 2},
                        {{255, 102, 0}, 12}, {{255, 255, 255}, 17}, {{255, 255, 255}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colourIndex);
    Star star;
    makeBareStar(star);
    star.colourIndex = c.colourIndex;
    ViewState view;
    view.lighting = false;
    rig.frame(star, view);
    const Rgb centre = split(rig.pixel(320, 240));
    EXPECT_NEAR(c.expected.r, centre.r, 1);
    EXPECT_NEAR(c.expected.g, centre.g, 1);
    EXPECT_NEAR(c.expected.b, centre.b, 1);
  }
}

TEST(ScenePixels, LightingShadesTheStarTowardsItsRim) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeBareStar(star);
  star.colourIndex = 16;  // dim red: lit, it stays below saturation
  ViewState view;
  view.lighting = false;
  rig.frame(star, view);
  const Rgb flatCentre = split(rig.pixel(320, 240));
  const Rgb flatRim = split(rig.pixel(320 + 85, 240));
  EXPECT_EQ(flatCentre.r, flatRim.r);
  EXPECT_NEAR(102, flatCentre.r, 1);

  view.lighting = true;
  rig.frame(star, view);
  const Rgb litCentre = split(rig.pixel(320, 240));
  const Rgb litRim = split(rig.pixel(320 + 85, 240));
  EXPECT_GT(litCentre.r, flatCentre.r);
  EXPECT_GT(litCentre.r, litRim.r + 10);
}

TEST(ScenePixels, RingsRunThroughRingedSlotsAndGoWithOrbitsOff) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeStarWithSlots(star, {RockPlanet, AsteroidField, GasGiant}, 0);
  ViewState view;
  view.zoom = -16.0f;
  double x3 = 0, y3 = 0, x6 = 0, y6 = 0, x9 = 0, y9 = 0;
  // Where the rings cross -x: the bodies are on +x at angle 0.
  rig.project(view, -3, 0, 0, &x3, &y3);
  rig.project(view, -6, 0, 0, &x6, &y6);
  rig.project(view, -9, 0, 0, &x9, &y9);

  ViewState shown = view;
  rig.frame(star, shown);
  EXPECT_TRUE(anyNear(rig, x3, y3, magenta)) << "rock planet ring";
  EXPECT_FALSE(anyNear(rig, x6, y6, lit)) << "asteroid fields have no ring";
  EXPECT_TRUE(anyNear(rig, x9, y9, magenta)) << "gas giant ring";

  ViewState hidden = view;
  hidden.orbits = false;
  rig.frame(star, hidden);
  EXPECT_FALSE(anyNear(rig, x3, y3, lit));
  EXPECT_FALSE(anyNear(rig, x9, y9, lit));
}

TEST(ScenePixels, MarkerSurroundsOnlyASelectedPlanetOrGasGiant) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  struct Case {
    bool marked;
    int satelliteType;
    int selected;
  };
  const Case cases[] = {{true, RockPlanet, 1},    {true, GasGiant, 1},    {false, AsteroidField, 1},
                        {false, Undetermined, 1}, {false, RockPlanet, 0}, {false, RockPlanet, 2},
                        {false, RockPlanet, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.satelliteType) + " selected " + std::to_string(c.selected));
    Star star;
    makeStarWithSlots(star, {c.satelliteType}, 0);
    ViewState view;
    view.orbits = false;  // the marker stays without rings
    view.zoom = -10.0f;
    view.selectedPlanet = c.selected;
    double topX = 0, topY = 0, leftX = 0, leftY = 0;
    // Middle of the top and the left side of the square about the body at (3, 0, 0).
    rig.project(view, 3.0, 0.7, 0.0, &topX, &topY);
    rig.project(view, 2.3, 0.0, 0.0, &leftX, &leftY);
    rig.frame(star, view);
    EXPECT_EQ(c.marked, anyNear(rig, topX, topY, magenta));
    EXPECT_EQ(c.marked, anyNear(rig, leftX, leftY, magenta));
  }
}

TEST(ScenePixels, PanelShowsTextTopLeftOnlyForAValidSelection) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeStarWithSlots(star, {RockPlanet, GasGiant}, 0);
  // Top left, above the star and clear of the bodies at zoom -5 (y from the bottom).
  constexpr int kX0 = 0, kY0 = 350, kX1 = 200, kY1 = 480;
  struct Case {
    bool text;
    int selected;
  };
  const Case cases[] = {{true, 0}, {true, 1}, {true, 2}, {false, 3}, {false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    ViewState view;
    view.selectedPlanet = c.selected;
    const auto frame = rig.frame(star, view);
    if (c.text) {
      EXPECT_GT(nonBlackIn(frame, kX0, kY0, kX1, kY1), 100);
    } else {
      EXPECT_EQ(0, nonBlackIn(frame, kX0, kY0, kX1, kY1));
    }
  }
}

// Windows narrower than about 1.21:1 put the panel's start left of the view. Its visible part
// still shows where it would be, cut at the left edge, instead of the whole panel vanishing.
TEST(ScenePixels, PanelShowsItsVisiblePartInSquareAndPortraitWindows) {
  Star star;
  makeStarWithSlots(star, {RockPlanet, GasGiant}, 0);
  struct Case {
    const char* name;
    int width;
    int height;
  };
  for (const Case& c : {Case{"square", 480, 480}, Case{"portrait", 480, 640}}) {
    SCOPED_TRACE(c.name);
    SceneRig rig(Images::White, c.width, c.height);
    ASSERT_TRUE(rig.ok());
    ViewState none;
    none.selectedPlanet = -1;
    const auto panel = settledFrame(rig, star, ViewState{});
    const auto bare = settledFrame(rig, star, none);
    // The panel's lines, in the left half of the top part; column by column from the left edge.
    std::vector<int> columns(static_cast<size_t>(c.width / 2), 0);
    for (int y = c.height / 2; y < c.height; ++y) {
      for (int x = 0; x < c.width / 2; ++x) {
        const size_t at = (static_cast<size_t>(y) * c.width + x) * 4;
        columns[static_cast<size_t>(x)] += panel[at] != bare[at] || panel[at + 1] != bare[at + 1];
      }
    }
    int total = 0;
    for (int n : columns) total += n;
    EXPECT_GT(total, 300) << "the panel's text is missing";
    EXPECT_GT(columns[0] + columns[1] + columns[2], 0) << "the text is not cut at the left edge";
  }
}

TEST(ScenePixels, CloudLayerCoversRockPlanetsWithAnAtmosphereWhileCloudsAreOn) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  struct Case {
    bool clouded;
    int satelliteType;
    int atmosphere;
  };
  const Case cases[] = {{true, RockPlanet, 5},   {true, RockPlanet, 2}, {false, RockPlanet, 0},
                        {false, RockPlanet, -1}, {false, GasGiant, 5},  {false, AsteroidField, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.satelliteType) + " atmosphere " + std::to_string(c.atmosphere));
    Star star;
    makeStarWithSlots(star, {c.satelliteType}, c.atmosphere);
    ViewState view;
    view.orbits = false;
    const auto withClouds = settledFrame(rig, star, view);
    view.clouds = false;
    const auto without = settledFrame(rig, star, view);
    // The body's own pixels (about x = 610) are drawn either way.
    EXPECT_GT(nonBlackIn(without, 580, 200, 640, 280), 100);
    EXPECT_EQ(c.clouded, withClouds != without);
  }
}

TEST(ScenePixels, OnlySlotsBelowBothSatelliteCountsAreDrawn) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star bare;
  makeBareStar(bare);
  // No panel: it would show the counts.
  ViewState view;
  view.selectedPlanet = -1;
  const auto bareFrame = settledFrame(rig, bare, view);

  // Seven slots counted but no records.
  Star noRecords;
  makeBareStar(noRecords);
  noRecords.naturalSatellites = 7;
  EXPECT_EQ(bareFrame, settledFrame(rig, noRecords, view));
  // Both counts claim records the array does not hold: nothing is read past its end, and the
  // panel of such a slot is not shown.
  noRecords.naturalSatellitesHabitable = 7;
  EXPECT_EQ(bareFrame, settledFrame(rig, noRecords, view));
  ViewState selected = view;
  selected.selectedPlanet = 1;
  const auto noPanel = settledFrame(rig, noRecords, selected);
  EXPECT_EQ(0, nonBlackIn(noPanel, 0, 350, 200, 480));

  // Two records, but only one slot counted: the second body and ring stay away.
  Star counted;
  makeStarWithSlots(counted, {GasGiant, GasGiant}, 0);
  const auto both = settledFrame(rig, counted, view);
  counted.naturalSatellites = 1;
  const auto first = settledFrame(rig, counted, view);
  counted.planets.resize(1);
  counted.naturalSatellitesHabitable = 1;
  EXPECT_EQ(settledFrame(rig, counted, view), first);
  EXPECT_NE(both, first);
}

// The main loop stops drawing once the picture is still, so the frame left on screen must be the
// one that continuous drawing would keep showing. A frame's text is textured with what the frame
// before it left bound, so after a change that binds other textures the first frame still shows
// the old binding in its text; the second frame is the settled one.
TEST(ScenePixels, SecondFrameAfterAChangeIsTheSettledOne) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeStarWithSlots(star, {GasGiant, RockPlanet}, 5);
  struct Case {
    const char* name;
    void (*change)(ViewState&);
    bool firstFrameSettled;
  };
  const Case cases[] = {
      {"clouds off: the last texture bound is no longer the clouds'",
       [](ViewState& v) { v.clouds = false; }, false},
      {"nearest filter: every texture bound is another one", [](ViewState& v) { v.filter = 0; },
       false},
      {"slot 1 selected: the same textures", [](ViewState& v) { v.selectedPlanet = 1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState before;
    rig.frame(star, before);
    ViewState changed = before;
    c.change(changed);
    ViewState view = changed;
    const auto first = rig.frame(star, view);
    view = changed;
    const auto second = rig.frame(star, view);
    view = changed;
    const auto third = rig.frame(star, view);
    EXPECT_EQ(second, third);
    EXPECT_EQ(c.firstFrameSettled, first == second);
  }
}

}  // namespace
}  // namespace orvane::test_support

namespace orvane::test_support {
namespace {

TEST(MeshCacheTest, KeepsOneListPerSizeAndForgetsSizesNoLongerDrawn) {
  OffscreenGl gl(64, 64);
  ASSERT_TRUE(gl.ok());
  MeshCache cache;
  // The same sizes frame after frame: one list each, whatever the sign of radius or resolution.
  for (int frame = 0; frame < 3; ++frame) {
    cache.drawSphere(0, 0, 0, 1.0, 100);
    cache.drawSphere(0, 0, 0, -1.0, -100);
    cache.drawSphere(0, 0, 0, 0.5, 100);
    cache.drawSphere(0, 0, 0, 0.0, 100);  // a point, never cached
    cache.drawOrbit(3);
    cache.endFrame();
  }
  EXPECT_EQ(3u, cache.size());
  // A new system every frame, as while the regenerate key is held: the cache stays bounded and
  // keeps what the last frame drew.
  for (int frame = 0; frame < 500; ++frame) {
    cache.drawSphere(0, 0, 0, 0.2 + frame * 0.001, 8);
    cache.drawSphere(0, 0, 0, 0.3 + frame * 0.001, 8);
    cache.endFrame();
    ASSERT_LE(cache.size(), 70u);
  }
  EXPECT_GE(cache.size(), 2u);
  EXPECT_EQ(GLenum{GL_NO_ERROR}, glGetError());
}

}  // namespace
}  // namespace orvane::test_support
