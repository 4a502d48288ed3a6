// orvane-frame-bench --benchmark_format=json prints JSON and nothing else on stdout (scripts and
// comparison tools read it), with both frame benchmarks in it; its own lines go to stderr.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

// stdout of `command`; stderr goes to `errors`.
std::string run(const std::string& command, const std::string& errors, int& status) {
  std::FILE* pipe = popen((command + " 2>" + errors).c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    out.append(buffer.data(), got);
  status = pclose(pipe);
  return out;
}

TEST(FrameBenchJson, StdoutIsOnlyJsonWithBothFrameBenchmarks) {
  const std::string errors = ::testing::TempDir() + "frame-bench-stderr.txt";
  int status = -1;
  // One short repetition of each: the test is about the output, not the figures.
  const std::string out =
      run(std::string(ORVANE_FRAME_BENCH) + " --benchmark_format=json --benchmark_min_time=0.01",
          errors, status);
  ASSERT_EQ(0, status);
  nlohmann::json parsed;
  ASSERT_NO_THROW(parsed = nlohmann::json::parse(out)) << out;
  std::set<std::string> names;
  for (const auto& run : parsed.at("benchmarks")) {
    names.insert(run.at("name").get<std::string>());
    EXPECT_GT(run.at("real_time").get<double>(), 0.0);
    EXPECT_GT(run.at("fps").get<double>(), 0.0);
  }
  EXPECT_EQ((std::set<std::string>{"frame_straightforward", "frame_fast"}), names);

  std::ifstream in(errors);
  const std::string stderrText((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, stderrText.find("as fast as")) << stderrText;
}

}  // namespace
