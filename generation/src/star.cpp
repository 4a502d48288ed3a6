// The Star's own operations: construction, regeneration from a key, and the console report.
#include "orvane/generation/star.h"

#include <ctime>

#include "orvane/generation/report.h"
#include "stages.h"

namespace orvane {

// One default record, so that the array is never empty even before the first generation.
Star::Star() : planets(1) {}

void Star::regenerate(std::FILE* trace) {
  regenerate(static_cast<int32_t>(std::time(nullptr)), trace);
}

void Star::regenerate(int32_t newKey, std::FILE* sink) {
  key = newKey;
  Dice dice(newKey);
  Trace trace(sink);
  generate(*this, dice, trace);
}

void Star::printReport(std::FILE* sink) const {
  if (sink == nullptr) return;
  const auto lines = starPanelLines(*this);
  std::fputs("\n ", sink);
  for (const std::string& line : lines) std::fputs(line.c_str(), sink);
  const std::size_t slots =
      naturalSatellitesHabitable > 0 ? static_cast<std::size_t>(naturalSatellitesHabitable) : 0;
  for (std::size_t i = 0; i < slots && i < planets.size(); ++i) planets[i].printReport(sink);
}

}  // namespace orvane
