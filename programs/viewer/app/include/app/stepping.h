// N and Shift+N, and the first system of a filtered start: which key comes next, what to scan
// for it, and what to say when there is nothing further. Pure: no window, no threads.
#pragma once

#include <cstdint>
#include <string>

#include "orvane/survey/scan.h"

namespace orvane {

struct StepPlan {
  enum class Kind {
    Show,            // show `key` at once: without filters, the next key is the next system
    Search,          // scan `range` for the first (Forward) or last (Backward) key that passes
    NothingFurther,  // the shown key is the last (or first) key: nothing changes
  };
  Kind kind = Kind::NothingFurther;
  int32_t key = 0;
  KeyRange range;
};

// The step from the shown system's key.
StepPlan planStep(int32_t shown, Direction direction, bool filtered);

// The first system of a filtered start: the scan from `start` (included) up to the last key.
KeyRange startRange(int32_t start);

// `why` a step stops, as every step that finds nothing says it: "...; there is nothing further",
// and "... further back" for a step backward.
std::string nothingFurther(const std::string& why, Direction direction);

// "after" or "before": where a step in `direction` looks from the key or hex it starts at.
const char* stepSide(Direction direction);

// The line (without the program's name) when a step finds nothing: at the first or last key, or
// after a scan in which no system passed the filters.
std::string nothingFurtherMessage(int32_t shown, Direction direction);

// The line when the filtered start scanned every key from `start` on and none passed.
std::string nothingFoundMessage(int32_t start);

// The window's title while a scan runs: what it looks for and how far it has got.
std::string searchingTitle(const char* base, Direction direction, uint64_t done, uint64_t total);
// The window's line for the same: "searching forward: 8.4 M of 2,147 M keys", in millions.
std::string searchingLine(Direction direction, uint64_t done, uint64_t total);

}  // namespace orvane
