// The C++ side of the Python module's roll benchmark: rolls and exports (as orvane-roll -f json
// does) each of COUNT keys from FIRST, and prints the seconds it took.
//   orvane-roll-export-bench FIRST COUNT
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "orvane/generation/star.h"
#include "orvane/survey/export.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvane-roll-export-bench FIRST COUNT\n");
    return 2;
  }
  const auto first = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
  const auto count = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
  const auto start = std::chrono::steady_clock::now();
  orvane::Star star;
  std::size_t bytes = 0;  // used, so that no export is optimised away
  for (int32_t i = 0; i < count; ++i) {
    star.rollFresh(first + i);
    bytes += orvane::systemJson(star).dump().size();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %zu\n", took.count(), bytes);
  return 0;
}
