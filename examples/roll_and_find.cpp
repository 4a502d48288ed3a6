// Orvane used as a library: rolls one key's system, prints its report (what `orvane-roll KEY`
// prints after its trace) and its JSON (what `orvane-roll --format json KEY` prints), then the
// first ten keys from 0 whose system has an earthlike world (what `orvane-roll --find
// --earthlike` prints). Needs only the installed headers and libraries.
//   orvane-example [KEY]    (default 1765500179)
#include <orvane/generation/star.h>
#include <orvane/survey/export.h>
#include <orvane/survey/scan.h>
#include <orvane/survey/worlds.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  int32_t key = 1765500179;
  if (argc > 1) {
    char* end = nullptr;
    const long long value = std::strtoll(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || value < orvane::KeyRange::kFirstKey ||
        value > orvane::KeyRange::kLastKey) {
      std::fprintf(stderr, "orvane-example: '%s' is not a key\n", argv[1]);
      return 2;
    }
    key = static_cast<int32_t>(value);
  }

  // A null trace: the dice roll silently, and only the report is printed.
  orvane::Star star;
  star.regenerate(key, nullptr);
  star.printReport(stdout);
  std::printf("%s\n", orvane::systemJson(star).dump().c_str());

  orvane::Filter earthlike;
  earthlike.traits = orvane::kEarthlike;
  earthlike.countWorlds = true;
  // Keys 0 .. 2147483647; the scan stops at the tenth match.
  const orvane::KeyRange range = orvane::KeyRange::upToLast(0);
  orvane::ScanControl control;
  control.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto end =
      orvane::findSystems(range, earthlike, 10, control, [&](const orvane::Star& found) {
        return std::printf("%s\n", orvane::summaryLine(found, earthlike).c_str()) > 0;
      });
  const bool ok = end == orvane::ScanEnd::Complete;
  return std::fflush(stdout) == 0 && ok ? 0 : 1;
}
