/*
 * Plans a step to the next or previous key and words the messages and progress text of a search.
 * `planStep` gives nothing at the key range's ends. Without filters it shows the neighbouring key;
 * with filters it searches every key past the shown one in that direction. The message helpers
 * build the lines the viewer prints when a step or a search finds nothing.
 */
#include "app/stepping.h"

#include <cstdio>

namespace orvane {
namespace {

constexpr int64_t kFirstKey = KeyRange::kFirstKey;
constexpr int64_t kLastKey = KeyRange::kLastKey;

// Whole millions with a comma between each three digits: "2,147".
std::string groupedMillions(uint64_t millions) {
  std::string digits = std::to_string(millions);
  // Inserts commas from the right: "2147" becomes "2,147", while "123" gets none because `at`
  // starts at 0.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

StepPlan planStep(int32_t shown, Direction direction, bool filtered) {
  StepPlan plan;
  const bool forward = direction == Direction::Forward;
  if (shown == (forward ? kLastKey : kFirstKey)) return plan;
  if (!filtered) {
    plan.kind = StepPlan::Kind::Show;
    plan.key = forward ? shown + 1 : shown - 1;
    return plan;
  }
  plan.kind = StepPlan::Kind::Search;
  plan.range = forward ? KeyRange::upToLast(int64_t{shown} + 1)
                       : KeyRange::fromCount(kFirstKey, static_cast<uint64_t>(shown - kFirstKey));
  return plan;
}

KeyRange startRange(int32_t start) { return KeyRange::upToLast(start); }

std::string nothingFurther(const std::string& why, Direction direction) {
  return why + "; there is nothing further" + (direction == Direction::Forward ? "" : " back");
}

const char* stepSide(Direction direction) {
  return direction == Direction::Forward ? "after" : "before";
}

std::string nothingFurtherMessage(int32_t shown, Direction direction) {
  const bool forward = direction == Direction::Forward;
  const std::string key = std::to_string(shown);
  if (shown == (forward ? kLastKey : kFirstKey)) {
    return nothingFurther(key + (forward ? " is the last key" : " is the first key"), direction);
  }
  // Only a scan ends anywhere else: without filters every other key has a next one.
  return nothingFurther(
      "no system " + std::string(stepSide(direction)) + " key " + key + " passes the filters",
      direction);
}

std::string nothingFoundMessage(int32_t start) {
  return "no system from key " + std::to_string(start) + " to the last key, " +
         std::to_string(kLastKey) + ", passes the filters";
}

std::string searchingTitle(const char* base, Direction direction, uint64_t done, uint64_t total) {
  char text[160];
  const double percent =
      total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
  std::snprintf(text, sizeof text, "%s - searching %s: %llu of %llu keys (%.1f%%)", base,
                direction == Direction::Forward ? "forward" : "back",
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                percent);
  return text;
}

std::string searchingLine(Direction direction, uint64_t done, uint64_t total) {
  // Tenths of a million, rounded down: the count never says more than is done.
  const uint64_t tenths = done / 100000;
  // The total rounds to the nearest million while the done count rounds down, so 1,234,567 of
  // 5,600,000 reads "1.2 M of 6 M keys".
  const uint64_t totalMillions = (total + 500000) / 1000000;
  return std::string("searching ") + (direction == Direction::Forward ? "forward" : "back") + ": " +
         groupedMillions(tenths / 10) + "." + std::to_string(tenths % 10) + " M of " +
         groupedMillions(totalMillions) + " M keys";
}

}  // namespace orvane
