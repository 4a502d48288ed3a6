// One system's section, shared by the sheet, the search page and the atlas. Private to the
// library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/generation/star.h"
#include "orvane/survey/html.h"
#include "orvane/survey/worlds.h"

namespace orvane::html {

// The section of `star`: heading (h1 on a sheet of its own, h2 among others), the command that
// rolls it again from `keys`, the star's figures, the orbit diagram and the table of slots. A
// label puts its name in the heading and its tags and notes (when set) under it; `before` goes at
// the start of the heading ("Hex 0304 · ").
std::string systemSection(const Star& star, const std::vector<int32_t>& keys, bool sheet,
                          const SystemLabel* label = nullptr, const std::string& before = "");

// The worlds a summary row names: those passing the filter's world conditions, or without any,
// the slots with a trait worth a look.
std::string worldsCell(const Star& star, const Filter& filter);

// A label's name, marked as the person's own, with a separator after it ("" without a name): it
// comes first wherever a system is named, before the system's own words.
std::string nameBefore(const SystemLabel* label);

// The cells a summary table gives a system after its key (and hex): the label's name and the
// star, the number of reported slots, and the worlds that worldsCell names.
std::string starCells(const Star& star, const Filter& filter, const SystemLabel* label);

// The tags and, when set, the notes of a label.
std::string labelText(const SystemLabel& label);

}  // namespace orvane::html
