// The benchmark programs' one way to report: Google Benchmark's own table (or JSON, or CSV, as
// --benchmark_format asks) on stdout, then the program's ratio, for which the runs are kept.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvane::test_support {

// Hands every report on to the reporter --benchmark_format asks for, so that stdout holds that
// format alone, and keeps the runs for the ratio.
class KeptRuns : public benchmark::BenchmarkReporter {
 public:
  explicit KeptRuns(benchmark::BenchmarkReporter& shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    kept_.insert(kept_.end(), runs.begin(), runs.end());
    shown_.ReportRuns(runs);
  }
  void Finalize() override { shown_.Finalize(); }

  // What the benchmark named `name` measured (its name with its arguments and time type, as
  // "catalogue_add_stdin/1000/manual_time"): its median when it was repeated, else its last timed
  // run; null when it did not run.
  const Run* find(const std::string& name) const {
    const Run* found = nullptr;
    for (const Run& run : kept_) {
      if (run.run_name.str() != name) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") return &run;
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        found = &run;
      }
    }
    return found;
  }

  // Wall seconds an iteration of `name` took; 0 when it did not run.
  double seconds(const std::string& name) const {
    const Run* run = find(name);
    if (run == nullptr) return 0.0;
    // An aggregate's iterations are its repetitions, so this is per iteration for both kinds.
    return run->real_accumulated_time / static_cast<double>(run->iterations > 0 ? run->iterations : 1);
  }

  // Counter `counter` of `name`; 0 when either is missing.
  double counter(const std::string& name, const std::string& counter) const {
    const Run* run = find(name);
    if (run == nullptr) return 0.0;
    const auto found = run->counters.find(counter);
    return found == run->counters.end() ? 0.0 : found->second.value;
  }

 private:
  benchmark::BenchmarkReporter& shown_;
  std::vector<Run> kept_;
};

// Runs the benchmarks as the command line asks, each for `minTime` seconds unless the command
// line says otherwise, then has `ratio` print the program's own lines: on stdout after the
// console table, on stderr when stdout holds JSON or CSV. The program's exit status.
inline int runBenchmarks(int argc, char** argv, const char* minTime,
                         const std::function<void(const KeptRuns&, std::FILE*)>& ratio) {
  std::vector<char*> args(argv, argv + argc);
  std::string minTimeFlag = std::string("--benchmark_min_time=") + minTime;
  // First, so that a --benchmark_min_time given on the command line overrides it.
  if (minTime != nullptr && *minTime != '\0') args.insert(args.begin() + 1, minTimeFlag.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  // The library's own choice for the format asked for; it keeps ownership.
  benchmark::BenchmarkReporter* shown = benchmark::CreateDefaultDisplayReporter();
  KeptRuns runs(*shown);
  benchmark::RunSpecifiedBenchmarks(&runs);
  const bool console = dynamic_cast<benchmark::ConsoleReporter*>(shown) != nullptr;
  std::fflush(stdout);
  ratio(runs, console ? stdout : stderr);
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvane::test_support
