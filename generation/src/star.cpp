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
  if (sink == nullptr) {
    NoTrace silent;
    generate(*this, dice, silent);
    return;
  }
  Trace trace(sink);
  generate(*this, dice, trace);
}

void Star::resetOutline(int32_t newKey) {
  starClass = '?';
  stellarType = -1;
  colourIndex = -1;
  brightness = -1;
  naturalSatellites = -1;
  naturalSatellitesHabitable = -1;
  planetsInEcosphere = 0;
  key = newKey;
}

// Flattened: the whole generation inlined here keeps the dice state in a register throughout
// (the stages are in this unit: the library is built as one, see CMakeLists.txt).
[[gnu::flatten]] void Star::rollFresh(int32_t newKey) {
  // Every field back to its initializer in the class. A new field must be reset here too; the
  // size check is a reminder, and a test compares with really fresh stars.
  static_assert(
      sizeof(void*) != 8 || sizeof(Star) == 72 + sizeof(std::string) + sizeof(std::vector<Planet>),
      "Star has changed: reset every new field in rollFresh()");
  resetOutline(newKey);
  brightnessVsSol = -1.0;
  radiusVsSol = -1.0;
  massVsSol = -1.0;
  gravityWell = 0.0;
  planets.resize(1);
  planets[0] = Planet{};

  FreshDice dice(newKey);
  NoTrace trace;
  generate(*this, dice, trace);
  // The description is written with the colour index or not at all, so it is reset only when
  // no colour was looked up: one string write per key instead of two.
  if (colourIndex == -1) description.assign(1, '?');
}

[[gnu::flatten]] void Star::rollOutline(int32_t newKey) {
  resetOutline(newKey);
  FreshDice dice(newKey);
  generateOutline(*this, dice);
}

void Star::printReport(std::FILE* sink) const {
  if (sink != nullptr) std::fputs(reportText(*this).c_str(), sink);
}

}  // namespace orvane
