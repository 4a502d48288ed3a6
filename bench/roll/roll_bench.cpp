// How fast systems are rolled with and without their trace, against the cost of only writing
// the bytes that the traced rolls produce. One generation per iteration in each benchmark; the
// ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvane/generation/dice.h"
#include "orvane/generation/star.h"

namespace {

constexpr std::size_t kKeys = 4096;
constexpr int32_t kFirstKey = 1765500000;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openDevNull() { return File(std::fopen("/dev/null", "w")); }

// The trace of each key, rolled in the same order on one star as the benchmarks roll them.
const std::vector<std::string>& tracedBytes() {
  static const std::vector<std::string> traces = [] {
    std::vector<std::string> out;
    orvane::Star star;
    for (std::size_t i = 0; i < kKeys; ++i) {
      char* data = nullptr;
      std::size_t size = 0;
      std::FILE* sink = open_memstream(&data, &size);
      star.regenerate(kFirstKey + static_cast<int32_t>(i), sink);
      std::fclose(sink);
      out.emplace_back(data, size);
      std::free(data);
    }
    return out;
  }();
  return traces;
}

void roll(benchmark::State& state, std::FILE* sink) {
  orvane::Star star;
  std::size_t i = 0;
  for (auto _ : state) {
    star.regenerate(kFirstKey + static_cast<int32_t>(i), sink);
    benchmark::DoNotOptimize(star.naturalSatellites);
    i = (i + 1) % kKeys;
  }
  state.SetItemsProcessed(state.iterations());
}

void roll_traced(benchmark::State& state) {
  File devNull = openDevNull();
  roll(state, devNull.get());
}

void roll_untraced(benchmark::State& state) { roll(state, nullptr); }

void write_only(benchmark::State& state) {
  const std::vector<std::string>& traces = tracedBytes();
  File devNull = openDevNull();
  std::size_t i = 0;
  for (auto _ : state) {
    std::fwrite(traces[i].data(), 1, traces[i].size(), devNull.get());
    i = (i + 1) % kKeys;
  }
  state.SetItemsProcessed(state.iterations());
}

void roll_fresh(benchmark::State& state) {
  orvane::Star star;
  int32_t key = kFirstKey;
  for (auto _ : state) {
    star.rollFresh(key++);
    benchmark::DoNotOptimize(star.naturalSatellites);
  }
  state.SetItemsProcessed(state.iterations());
}

// The floor of any scan: 20 dice of constant sizes per key from one generator, about what a
// fresh generation rolls on average. Each die waits for the one before, as in a generation.
void dice_floor(benchmark::State& state) {
  orvane::Dice dice(kFirstKey);
  for (auto _ : state) {
    int32_t total = 0;
    for (int i = 0; i < 10; ++i) total += dice.face(100) + dice.face(10);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(roll_fresh);
BENCHMARK(dice_floor);
BENCHMARK(roll_traced);
BENCHMARK(roll_untraced);
BENCHMARK(write_only);

// Keeps each benchmark's CPU time per iteration (the median, when repeated) so that main can
// print the ratios. CPU time, because the wall clock of a shared machine counts other processes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        nanoseconds[name] = run.GetAdjustedCPUTime();
        fromMedian.insert(name);
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                 fromMedian.count(name) == 0) {
        nanoseconds[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
  std::set<std::string> fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tracedBytes();  // built before timing starts
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& ns = reporter.nanoseconds;
  if (ns.count("roll_traced") && ns.count("write_only")) {
    std::printf("roll_traced / write_only = %.2f (target: at most 2)\n",
                ns["roll_traced"] / ns["write_only"]);
  }
  if (ns.count("roll_untraced")) {
    std::printf("roll_untraced = %.0f systems per second (target: at least 1000000)\n",
                1e9 / ns["roll_untraced"]);
  }
  std::size_t bytes = 0;
  for (const std::string& trace : tracedBytes()) bytes += trace.size();
  std::printf("average trace: %.0f bytes per system\n", static_cast<double>(bytes) / kKeys);
  return 0;
}
