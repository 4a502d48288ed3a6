// orvane-json-check: exits 0 when standard input is one JSON document holding a non-empty
// "benchmarks" array, as Google Benchmark's JSON format writes it; otherwise says why and
// exits 1. For the tests that check the benchmarks' --benchmark_format=json output.
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

int main() {
  const std::string text{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
  try {
    const nlohmann::json document = nlohmann::json::parse(text);
    if (!document.contains("benchmarks") || !document["benchmarks"].is_array() ||
        document["benchmarks"].empty()) {
      std::cerr << "orvane-json-check: no benchmarks in the JSON\n";
      return 1;
    }
  } catch (const nlohmann::json::exception& e) {
    std::cerr << "orvane-json-check: not one JSON document: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
