// The parts of a system's sheet that the search and sector pages reuse. Private to the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane::html {

// A system's section: heading, the command that rolls it again, figures, orbit diagram and slot
// table, with id "key-KEY" for links. `sheet` heads it as a page of its own (h1) rather than as
// one of many (h2); `before` goes at the start of the heading ("Hex 0304 · ").
std::string systemSection(const Star& star, const std::vector<int32_t>& keys, bool sheet,
                          const std::string& before = "");

// The worlds a summary names: those passing the world conditions, or without any, the slots
// with a trait worth a look.
std::string worldsCell(const Star& star, const Filter& filter);

}  // namespace orvane::html
