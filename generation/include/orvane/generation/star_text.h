// A key's trace as text, for callers that keep it rather than print it (a script's string, a
// notebook's cell): the same bytes the console gets. The report's text is reportText (report.h).
#pragma once

#include <cstdint>
#include <string>

#include "orvane/generation/star.h"

namespace orvane {

// The trace that regenerating a fresh star with `key` writes: what `orvane-roll KEY` prints
// before the report.
std::string traceText(int32_t key);

}  // namespace orvane
