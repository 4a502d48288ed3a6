// Python's arguments read with the programs' own readers, so that a key, a filter or a count is
// taken or refused exactly as the command line takes or refuses it, in the same words. A refusal
// is a ValueError carrying the sentence the program prints after its name.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane::python {

// A key given as an int or as text. `name` goes before the sentence ("start 'x' is not a key;
// ..."); empty for a key given on its own, as orvane-roll KEY.
int32_t keyArgument(const std::string& name, const pybind11::handle& value);

// A whole number from lo to hi, or None for `none`.
uint64_t countArgument(const std::string& name, const pybind11::handle& value, uint64_t lo,
                       uint64_t hi, uint64_t none);

// `count` keys from `start`, refused when they would run past the last key.
KeyRange rangeArgument(int32_t start, uint64_t count);

// The worker threads: None for every core.
int jobsArgument(const pybind11::handle& value);

// The filter that keyword arguments ask for (star_class="GK", earthlike=True, ...), read by the
// programs' filter options.
Filter filterArgument(const pybind11::kwargs& filters);

// "8x10" or (8, 10).
Sector sectorArgument(int32_t first, const pybind11::handle& size);

// The filters' keywords with their descriptions, from the programs' --help texts: one paragraph
// for each, under the programs' headings.
std::string filterHelp();

// Each filter as (keyword, value's name in --help or "" for a flag, its --help words).
std::vector<std::tuple<std::string, std::string, std::string>> filterTable();

}  // namespace orvane::python
