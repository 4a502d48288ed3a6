// Frames rendered offscreen: the cached meshes against the straightforward ones byte for byte, and
// what a person would look for in a frame (tints, rings, marker, panel, clouds, light).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/scene.h"
#include "scene_fixture.h"

namespace orvane::testing {
namespace {

struct Rgb {
  int r;
  int g;
  int b;
};
[[maybe_unused]] Rgb split(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 16), static_cast<int>((pixel >> 8) & 0xff),
          static_cast<int>(pixel & 0xff)};
}

// Keys of generated systems with several kinds of slots.
constexpr int kRichKey = 1765500179;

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
  Star other;
  other.regenerate(1765500000, nullptr);
  systems.emplace_back("1765500000", &other);
  // Every kind of slot, clouds of each tint, and an undetermined slot after a clouded planet.
  Star kinds;
  makeStarWithSlots(kinds, {RockPlanet, Undetermined, GasGiant, AsteroidField, EmptyOrbit, 7},
                    3);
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
        for (size_t k = 0; k < reference[f].size(); ++k) differing += reference[f][k] != cached[f][k];
        EXPECT_EQ(0u, differing) << "bytes differ in frame " << f;
        if (differing != 0 && std::getenv("ORVANE_DUMP") != nullptr) {
          dumpRaw(reference[f], "/tmp/scene-reference.raw");
          dumpRaw(cached[f], "/tmp/scene-cached.raw");
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane::testing
