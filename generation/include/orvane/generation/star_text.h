// A key's trace and a star's report as text, for callers that keep them rather than print them
// (a script's string, a notebook's cell): the same bytes the console gets.
#pragma once

#include <cstdint>
#include <string>

#include "orvane/generation/star.h"

namespace orvane {

// The trace that regenerating a fresh star with `key` writes: what `orvane-roll KEY` prints
// before the report.
std::string traceText(int32_t key);

// What star.printReport writes.
std::string reportText(const Star& star);

}  // namespace orvane
