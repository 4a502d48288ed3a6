// How fast systems are rolled with and without their trace, against the cost of only writing
// the bytes that the traced rolls produce, how fast a scan goes against the dice it must roll,
// and what a search with far more jobs than cores costs against one with a job per core. One
// generation (or one key) per iteration in each benchmark but the searches, one search each. The
// ratios follow the table on stdout with the console format; with --benchmark_format=json or csv
// stdout carries only that format and the ratios go to stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dice.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/scan.h"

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

// One key of a census: its fresh system rolled, as far as a census reads it, and counted.
void census_key(benchmark::State& state) {
  orvane::Star star;
  orvane::Tally tally;
  int32_t key = kFirstKey;
  for (auto _ : state) {
    star.rollOutline(key++);
    tally.add(star);
  }
  benchmark::DoNotOptimize(tally.systems);
  state.SetItemsProcessed(state.iterations());
}

// What `orvane-roll --find --limit 100000 -j JOBS` does but the printing: every key passes, and
// each match is rolled in full on the calling thread.
void find(benchmark::State& state, int jobs) {
  orvane::ScanControl control;
  control.jobs = jobs;
  uint64_t slots = 0;
  for (auto _ : state) {
    orvane::findSystems(orvane::KeyRange::upToLast(0), orvane::Filter{}, 100000, control,
                        [&](const orvane::Star& star) {
                          slots += static_cast<uint64_t>(star.naturalSatellites);
                          return true;
                        });
  }
  benchmark::DoNotOptimize(slots);
}

int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void find_cores_jobs(benchmark::State& state) { find(state, cores()); }
void find_1024_jobs(benchmark::State& state) { find(state, 1024); }

// Wall time: the work is on the workers, not on the thread that is timed.
BENCHMARK(find_cores_jobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(find_1024_jobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(roll_fresh);
BENCHMARK(dice_floor);
BENCHMARK(census_key);
BENCHMARK(roll_traced);
BENCHMARK(roll_untraced);
BENCHMARK(write_only);

// Keeps each benchmark's CPU time per iteration (the median, when repeated) so that main can
// print the ratios, then reports as the chosen format would. CPU time, because the wall clock
// of a shared machine counts other processes; but the wall time of the benchmarks that run on
// worker threads, whose CPU time the timed thread does not see.
template <class Format>
class Collecting : public Format {
 public:
  using Run = benchmark::BenchmarkReporter::Run;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      const bool wall = run.run_name.time_type == "real_time";
      const double time = wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        nanoseconds[name] = time;
        fromMedian.insert(name);
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                 fromMedian.count(name) == 0) {
        nanoseconds[name] = time;
      }
    }
    Format::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
  std::set<std::string> fromMedian;
};

// The value of --benchmark_format (console unless given).
std::string formatOf(int argc, char** argv) {
  constexpr char kFlag[] = "--benchmark_format=";
  std::string format = "console";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) format = argv[i] + sizeof kFlag - 1;
  }
  return format;
}

void printRatios(std::FILE* out, std::map<std::string, double>& ns) {
  if (ns.count("roll_traced") && ns.count("write_only")) {
    std::fprintf(out, "roll_traced / write_only = %.2f\n", ns["roll_traced"] / ns["write_only"]);
  }
  if (ns.count("roll_untraced")) {
    std::fprintf(out, "roll_untraced = %.0f systems per second\n", 1e9 / ns["roll_untraced"]);
  }
  if (ns.count("census_key") && ns.count("dice_floor")) {
    std::fprintf(out, "census_key / dice_floor = %.2f (target: at most 3)\n",
                 ns["census_key"] / ns["dice_floor"]);
  }
  if (ns.count("roll_fresh") && ns.count("dice_floor")) {
    std::fprintf(out, "roll_fresh / dice_floor = %.2f\n", ns["roll_fresh"] / ns["dice_floor"]);
  }
  if (ns.count("census_key")) {
    std::fprintf(out, "census of all 2^32 keys on one core: %.0f s\n",
                 ns["census_key"] * 4294967296.0 / 1e9);
  }
  if (ns.count("find_1024_jobs") && ns.count("find_cores_jobs")) {
    std::fprintf(out, "find_1024_jobs / find_cores_jobs = %.2f (target: at most 1.5; %d cores)\n",
                 ns["find_1024_jobs"] / ns["find_cores_jobs"], cores());
  }
  std::size_t bytes = 0;
  for (const std::string& trace : tracedBytes()) bytes += trace.size();
  std::fprintf(out, "average trace: %.0f bytes per system\n", static_cast<double>(bytes) / kKeys);
}

template <class Format>
int runWith(std::FILE* ratiosTo) {
  Collecting<Format> reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(ratiosTo, reporter.nanoseconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string format = formatOf(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tracedBytes();  // built before timing starts
  if (format == "json") return runWith<benchmark::JSONReporter>(stderr);
    // Deprecated upstream but still a --benchmark_format that scripts may ask for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (format == "csv") return runWith<benchmark::CSVReporter>(stderr);
#pragma GCC diagnostic pop
  return runWith<benchmark::ConsoleReporter>(stdout);
}
