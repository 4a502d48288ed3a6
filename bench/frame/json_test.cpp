// orvane-frame-bench --benchmark_format=json prints JSON and nothing else on stdout (scripts and
// comparison tools read it), with both frame benchmarks in it; its own lines go to stderr.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "process.h"

namespace {

using orvane::test_support::collect;
using orvane::test_support::Collected;
using orvane::test_support::Launch;

TEST(FrameBenchJson, StdoutIsOnlyJsonWithBothFrameBenchmarks) {
  // One short repetition of each: the test is about the output, not the figures.
  Launch bench;
  bench.args = {ORVANE_FRAME_BENCH, "--benchmark_format=json", "--benchmark_min_time=0.01"};
  const Collected got = collect(bench);
  ASSERT_EQ(0, got.status) << got.err;
  const std::string& out = got.out;
  nlohmann::json parsed;
  ASSERT_NO_THROW(parsed = nlohmann::json::parse(out)) << out;
  std::set<std::string> names;
  for (const auto& run : parsed.at("benchmarks")) {
    names.insert(run.at("name").get<std::string>());
    EXPECT_GT(run.at("real_time").get<double>(), 0.0);
    EXPECT_GT(run.at("fps").get<double>(), 0.0);
  }
  EXPECT_EQ((std::set<std::string>{"frame_straightforward", "frame_fast"}), names);

  EXPECT_NE(std::string::npos, got.err.find("as fast as")) << got.err;
}

}  // namespace
