// Frames of the rich system (key 1765500179) turning, each finished with glFinish, drawn with the
// straightforward meshes and with the cached ones; prints how many times faster the cached frame
// is, after the table in the console format and on stderr with any other (stdout then carries
// the JSON or CSV alone). Uses the build's Data images when they are there, made-up ones of
// 64x64 otherwise.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kept_runs.h"
#include "orvane/assets/data_dir.h"
#include "orvane/generation/star.h"
#include "orvane/render/scene.h"
#include "scene_fixture.h"

namespace {

using orvane::Scene;
using orvane::test_support::SceneRig;

constexpr int kRichKey = 1765500179;

SceneRig& rig() {
  static std::unique_ptr<SceneRig> made = [] {
    const std::string built = ORVANE_BUILD_DATA_DIR;
    const std::string why = orvane::whyNotImageFolder(built);
    if (why.empty()) {
      std::fprintf(stderr, "images: %s\n", built.c_str());
      return std::make_unique<SceneRig>(built);
    }
    std::fprintf(stderr, "images: made-up 64x64 (%s %s)\n", built.c_str(), why.c_str());
    return std::make_unique<SceneRig>(orvane::test_support::Images::Patterned);
  }();
  return *made;
}

const orvane::Star& richStar() {
  static const std::unique_ptr<orvane::Star> star = [] {
    auto made = std::make_unique<orvane::Star>();
    made->regenerate(kRichKey, nullptr);
    return made;
  }();
  return *star;
}

// Frame times vary a lot with where the bodies are (one passing near the viewer fills the
// screen), so every iteration draws the same cycle of frames on both paths: the system turning
// through a third of a turn at the viewer's starting zoom and tilt. Items per second are frames.
constexpr int kFramesPerCycle = 24;
constexpr float kDegreesPerFrame = 5.0f;

void drawFrames(benchmark::State& state, Scene::MeshPath path) {
  SceneRig& r = rig();
  if (!r.ok()) {
    state.SkipWithError("no offscreen GL context or no images");
    return;
  }
  r.scene().setMeshPath(path);
  orvane::ViewState view;
  view.ySpeed = kDegreesPerFrame;
  // Wall time: the rasteriser's threads do much of the work.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view.yRotation = 0.0f;
    for (int frame = 0; frame < kFramesPerCycle; ++frame) {
      r.scene().draw(richStar(), view);
      glFinish();
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.counters["fps"] = static_cast<double>(state.iterations()) * kFramesPerCycle / took.count();
}

void frame_straightforward(benchmark::State& state) {
  drawFrames(state, Scene::MeshPath::Straightforward);
}
void frame_fast(benchmark::State& state) { drawFrames(state, Scene::MeshPath::Cached); }

BENCHMARK(frame_straightforward)->Unit(benchmark::kMillisecond);
BENCHMARK(frame_fast)->Unit(benchmark::kMillisecond);

// The ratio of the two frame times, when both ran.
void printRatio(const orvane::test_support::KeptRuns& runs, std::FILE* out) {
  const double slow = runs.seconds("frame_straightforward");
  const double fast = runs.seconds("frame_fast");
  if (slow <= 0.0 || fast <= 0.0) return;
  std::fprintf(out,
               "renderer: %s\nframe_fast is %.2fx as fast as frame_straightforward"
               " (%.2f ms against %.2f ms a frame)\n",
               rig().renderer(), slow / fast, fast * 1e3 / kFramesPerCycle,
               slow * 1e3 / kFramesPerCycle);
}

// A fresh context, the six textures with their mipmaps, the fonts and the first frame finished:
// what a user waits for at start, less the window. Measured after the benchmarks, in a context of
// its own: on llvmpipe, frames drawn after a close-up one come out slower.
void reportStartUp(std::FILE* out) {
  const auto start = std::chrono::steady_clock::now();
  const std::string built = ORVANE_BUILD_DATA_DIR;
  SceneRig fresh(built);
  if (!fresh.ok()) {
    std::fprintf(stderr, "start-up not measured: no images in %s\n", built.c_str());
    return;
  }
  orvane::ViewState view;
  fresh.scene().draw(richStar(), view);
  glFinish();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::fprintf(out, "start-up to first frame (offscreen, %s): %.1f ms\n", built.c_str(),
               took.count());
}

}  // namespace

int main(int argc, char** argv) {
  richStar();
  // A few seconds each by default: the machine may be busy, and one cycle is only 24 frames.
  return orvane::test_support::runBenchmarks(
      argc, argv, "3", [](const orvane::test_support::KeptRuns& runs, std::FILE* out) {
        printRatio(runs, out);
        reportStartUp(out);
      });
}
