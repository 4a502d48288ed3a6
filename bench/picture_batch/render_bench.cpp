// What a picture costs in a batch against a process of its own: the real orvane-render run as a
// subprocess for one key (start-up, context, images, one picture), and for 20 keys at once, per
// picture, at the same size. Prints the ratio after the table in the console format, on stderr
// with any other format (stdout then carries the JSON or CSV alone). Wall time, as a user waits
// it; the children's CPU time per picture is a counter beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kept_runs.h"
#include "process.h"
#include "temp_dir.h"

namespace {

constexpr int kBatch = 20;
constexpr int kFirstKey = 1765500000;
constexpr char kSize[] = "640x480";

// A folder for the pictures, removed when the program ends; "" when none could be made.
const std::string& outputDir() {
  static const std::unique_ptr<orvane::test_support::TempDir> dir = [] {
    try {
      return std::make_unique<orvane::test_support::TempDir>("orvane-render-bench");
    } catch (const std::runtime_error&) {
      return std::unique_ptr<orvane::test_support::TempDir>();
    }
  }();
  static const std::string path = dir ? dir->path() : "";
  return path;
}

// Runs orvane-render with `args` and waits for it; its exit status (128 + a signal that ended
// it), or -1 if it did not start.
int runRender(const std::vector<std::string>& args) {
  orvane::test_support::Launch launch;
  launch.args = {ORVANE_RENDER};
  launch.args.insert(launch.args.end(), args.begin(), args.end());
  return orvane::test_support::Child(launch).wait();
}

double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times each run of `argsOf(iteration)`, which draws `pictures` pictures.
template <class Args>
void timeRuns(benchmark::State& state, int pictures, Args argsOf) {
  if (outputDir().empty()) {
    state.SkipWithError("no temporary folder for the pictures");
    return;
  }
  const double cpuBefore = childCpuSeconds();
  int iteration = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = runRender(argsOf(iteration++));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 0) {
      state.SkipWithError(("orvane-render exited with " + std::to_string(status)).c_str());
      return;
    }
    state.SetIterationTime(took.count());
  }
  const double perPicture =
      (childCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations() * pictures);
  state.counters["cpu_s_per_picture"] = perPicture;
  state.SetItemsProcessed(state.iterations() * pictures);
}

// One process per picture, cycling through the keys of the batch.
void render_one_key_process(benchmark::State& state) {
  timeRuns(state, 1, [](int iteration) {
    const std::string key = std::to_string(kFirstKey + iteration % kBatch);
    return std::vector<std::string>{"--key", key, "--size", kSize, "-o", outputDir() + "/one.png"};
  });
}

// One process for 20 pictures.
void render_batch(benchmark::State& state) {
  std::vector<std::string> args{"--size", kSize, "-o", outputDir() + "/batch-{key}.png"};
  for (int i = 0; i < kBatch; ++i) {
    args.push_back("--key");
    args.push_back(std::to_string(kFirstKey + i));
  }
  timeRuns(state, kBatch, [&](int) { return args; });
}

BENCHMARK(render_one_key_process)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(render_batch)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each benchmark's time per picture (the median, when repeated), and their ratio.
void printRatio(const orvane::test_support::KeptRuns& runs, std::FILE* out) {
  const double batch = runs.seconds("render_batch/manual_time") / kBatch;
  const double one = runs.seconds("render_one_key_process/manual_time");
  if (batch <= 0.0 || one <= 0.0) return;
  std::fprintf(out,
               "a picture in a batch of %d: %.1f ms; in a process of its own: %.1f ms\n"
               "render_batch / one-key process = %.2f a picture (goal: at most 0.4)\n",
               kBatch, batch * 1e3, one * 1e3, batch / one);
  const double batchCpu = runs.counter("render_batch/manual_time", "cpu_s_per_picture");
  const double oneCpu = runs.counter("render_one_key_process/manual_time", "cpu_s_per_picture");
  if (oneCpu > 0.0) {
    std::fprintf(out, "the same in the programs' CPU time: %.1f ms against %.1f ms = %.2f\n",
                 batchCpu * 1e3, oneCpu * 1e3, batchCpu / oneCpu);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A few seconds each by default, so that the one-key process runs for several keys and a busy
  // machine averages out.
  return orvane::test_support::runBenchmarks(argc, argv, "4", printRatio);
}
