// Frames of a 32x40 sector's map against a frame of the scene of the system it shows (hex 0101,
// key 1765500000), in one run and one offscreen context of the viewer's 640x480, each finished
// with glFinish; prints how many times the scene frame a map frame costs, standing still and
// while dragged. The map's lists are built before the first timed frame, as the window builds
// them in the first frame of Tab. Uses the build's Data images when they are there, made-up ones
// of 64x64 otherwise.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kept_runs.h"
#include "orvane/assets/data_dir.h"
#include "orvane/generation/star.h"
#include "orvane/render/scene.h"
#include "orvane/survey/hex_map.h"
#include "scene_fixture.h"

namespace {

using orvane::test_support::SceneRig;

constexpr int32_t kFirstKey = 1765500000;
const orvane::Sector kSector(kFirstKey, orvane::SectorSize{32, 40});

SceneRig& rig() {
  static std::unique_ptr<SceneRig> made = [] {
    const std::string built = ORVANE_BUILD_DATA_DIR;
    if (orvane::whyNotImageFolder(built).empty()) return std::make_unique<SceneRig>(built);
    std::fprintf(stderr, "images: made-up 64x64\n");
    return std::make_unique<SceneRig>(orvane::test_support::Images::Patterned);
  }();
  return *made;
}

const orvane::HexMap& sectorMap() {
  static const orvane::HexMap map(kSector, orvane::Filter{});
  return map;
}

// The scene of the shown system, standing still as it does while the map is up.
void scene_frame(benchmark::State& state) {
  SceneRig& r = rig();
  if (!r.ok()) {
    state.SkipWithError("no offscreen GL context or no images");
    return;
  }
  orvane::Star star;
  star.regenerate(kFirstKey, nullptr);
  orvane::ViewState view;
  for (auto _ : state) {
    r.scene().draw(star, view);
    glFinish();
  }
}

// Frames of the whole map: standing still (the map kept as a picture), or moved by a pixel each
// frame as a drag does (every hex drawn afresh).
void timeMapFrames(benchmark::State& state, bool moving) {
  SceneRig& r = rig();
  if (!r.ok()) {
    state.SkipWithError("no offscreen GL context or no images");
    return;
  }
  orvane::MapView view(sectorMap().extent(), SceneRig::kWidth, SceneRig::kHeight);
  view.zoomAt(1, 0, 0);  // room to move
  orvane::MapMarks marks;
  marks.highlight = marks.shown = orvane::Hex{1, 1};
  r.scene().drawMap(sectorMap(), view, marks);  // builds the lists
  glFinish();
  double step = 1;
  for (auto _ : state) {
    if (moving) {
      view.panBy(0, step);
      step = -step;
    }
    r.scene().drawMap(sectorMap(), view, marks);
    glFinish();
  }
}

void map_frame(benchmark::State& state) { timeMapFrames(state, false); }
void map_frame_moving(benchmark::State& state) { timeMapFrames(state, true); }

BENCHMARK(scene_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(map_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(map_frame_moving)->Unit(benchmark::kMillisecond);

void printRatio(const orvane::test_support::KeptRuns& runs, std::FILE* out) {
  const double scene = runs.seconds("scene_frame");
  const double still = runs.seconds("map_frame");
  const double moving = runs.seconds("map_frame_moving");
  if (scene <= 0.0 || still <= 0.0 || moving <= 0.0) return;
  std::fprintf(out,
               "renderer: %s\na 32x40 map frame costs %.2fx the scene frame of its shown "
               "system (%.2f ms against %.2f ms); moving, %.2fx (%.2f ms)\n",
               rig().renderer(), still / scene, still * 1e3, scene * 1e3, moving / scene,
               moving * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  return orvane::test_support::runBenchmarks(argc, argv, "2", printRatio);
}
