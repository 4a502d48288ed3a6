/*
 * Turns Python values into the words a command line would hold and hands them to the programs' own
 * readers, so a value is taken or refused with the same checks and sentences. Keys and counts are
 * spelled with py::str and passed to readKey and wholeNumber. Filters are checked by building a
 * fresh option set with the programs' filter options, writing each keyword argument as one option
 * word and parsing those words. filterTable and filterHelp walk that same option set to list the
 * keywords. Each call builds its own FilterTable, so calls share no state.
 */
#include "arguments.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/options.h"
#include "orvane/generation/key_range.h"

namespace py = pybind11;

namespace orvane::python {
namespace {

// A value as a command line would spell it: True and False as Python writes them, so that a bool
// where a number belongs is refused by the number's own check.
std::string spelled(const py::handle& value) { return py::str(value).cast<std::string>(); }

// Python's bool is a subclass of int, so the int check alone would take True as the number 1;
// bools are left out here and refused as keys.
bool isInteger(const py::handle& value) {
  return py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value);
}

// An empty name gives the bare sentence, as for a key given on its own.
std::string withName(const std::string& name, const std::string& sentence) {
  return name.empty() ? sentence : name + " " + sentence;
}

// The filter options as the programs register them, each with its keyword.
struct FilterTable {
  // Members are built in declaration order, so `options` exists before `filters` registers its
  // options into it; swapping the two lines would hand FilterOptions an unbuilt set.
  OptionSet options{"orvane-roll"};
  FilterOptions filters{options, "Filters (all given must hold):"};

  // Linear search over every registered option, keeping only the filter ones and comparing the
  // keyword made from each option's name; nullptr when no keyword matches.
  const OptionSet::Described* byKeyword(const std::string& keyword) const {
    for (const OptionSet::Described& d : options.described()) {
      if (isFilter(d) && FilterOptions::keyword(OptionSet::nameOf(d.option)) == keyword) return &d;
    }
    return nullptr;
  }
  // Matched by pointer identity: an option is a filter only when it is one of the CLI::Option
  // objects that `filters` registered.
  bool isFilter(const OptionSet::Described& d) const {
    for (const CLI::Option* option : filters.options()) {
      if (option == d.option) return true;
    }
    return false;
  }
  // Keywords joined with ", " in registration order, for the sentence that refuses an unknown
  // keyword.
  std::string keywords() const {
    std::string list;
    for (const CLI::Option* option : filters.options()) {
      list += (list.empty() ? "" : ", ") + FilterOptions::keyword(OptionSet::nameOf(option));
    }
    return list;
  }
};

// One keyword's value as the option's command-line word: a flag is given by True, a list
// (stellar_type=[4, 5]) is written with commas, None is left out.
void addFilterWords(const OptionSet::Described& option, const std::string& keyword,
                    const py::handle& value, std::vector<std::string>& words) {
  // None leaves the option out, just as if the keyword had not been given.
  if (value.is_none()) return;
  const std::string name = OptionSet::nameOf(option.option);
  // An empty value name marks a flag, which only a Python bool may set; False adds no word at all.
  if (option.text.value.empty()) {
    if (!py::isinstance<py::bool_>(value)) {
      throw py::value_error(keyword + " is True or False, not " + spelled(py::repr(value)));
    }
    if (value.cast<bool>()) words.push_back(name);
    return;
  }
  std::string text;
  // Items are joined with commas, so stellar_type=[4, 5] becomes the value "4,5".
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    for (const py::handle item : value) text += (text.empty() ? "" : ",") + spelled(item);
  } else {
    // Any other value is spelled as Python prints it; a bool here becomes "True" or "False", which
    // a number's check then refuses.
    text = spelled(value);
  }
  // Joined to its option, so that a value starting with '-' is read as the value.
  words.push_back(name + "=" + text);
}

}  // namespace

// Only an int (not a bool) or a str goes on to readKey; the reader's UsageError comes back as a
// ValueError with the same text.
int32_t keyArgument(const std::string& name, const py::handle& value) {
  if (!isInteger(value) && !py::isinstance<py::str>(value)) {
    throw py::value_error(withName(name, notAKey(spelled(value))));
  }
  try {
    return readKey(name, spelled(value));
  } catch (const UsageError& e) {
    throw py::value_error(e.what());
  }
}

// None gives `none` unchecked. wholeNumber(lo, hi) returns a validator whose empty answer means
// accepted, which is why stoull below can parse the text: jobs=8 gives "8" and then 8, while True
// gives "True" and is refused.
uint64_t countArgument(const std::string& name, const py::handle& value, uint64_t lo, uint64_t hi,
                       uint64_t none) {
  if (value.is_none()) return none;
  // The validator writes a number it takes as plain decimal.
  std::string text = spelled(value);
  const std::string refusal = wholeNumber(lo, hi)(text);
  if (!refusal.empty()) throw py::value_error(withName(name, refusal));
  return std::stoull(text);
}

// keysFrom gives how many keys remain from `start`; a count beyond that is refused, with "key" or
// "keys" chosen by that number.
KeyRange rangeArgument(int32_t start, uint64_t count) {
  const uint64_t left = KeyRange::keysFrom(start);
  if (count > left) {
    throw py::value_error("count " + std::to_string(count) + " from key " + std::to_string(start) +
                          " " + pastLastKeyText() + "; at most " + std::to_string(left) +
                          (left == 1 ? " key is left" : " keys are left"));
  }
  return KeyRange::fromCount(start, count);
}

int jobsArgument(const py::handle& value) {
  if (value.is_none()) return defaultJobs();
  // The upper bound 1024 keeps the value well within int for the cast.
  return static_cast<int>(countArgument("jobs", value, 1, 1024, 1));
}

Filter filterArgument(const py::kwargs& given) {
  FilterTable table;
  // The first word plays argv[0], the program's name, as the parser expects.
  std::vector<std::string> words{"orvane-roll"};
  for (const auto& [key, value] : given) {
    const std::string keyword = spelled(key);
    const OptionSet::Described* option = table.byKeyword(keyword);
    if (option == nullptr) {
      throw py::value_error("unknown filter '" + keyword + "'; the filters are " +
                            table.keywords());
    }
    addFilterWords(*option, keyword, value, words);
  }
  // The pointers point into `words`, which must stay unchanged and alive until parse returns.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  try {
    table.options.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const UsageError& e) {
    throw py::value_error(e.what());
  }
  return table.filters.filter();
}

// A tuple or list is joined with 'x', so (8, 10) becomes "8x10" for the same reader a command line
// uses; the size is checked alone first, then together with `first`.
Sector sectorArgument(int32_t first, const py::handle& size) {
  std::string text;
  if (py::isinstance<py::tuple>(size) || py::isinstance<py::list>(size)) {
    for (const py::handle side : size) text += (text.empty() ? "" : "x") + spelled(side);
  } else {
    text = spelled(size);
  }
  SectorSize read;
  if (const std::string refusal = readSectorSize(text, read); !refusal.empty()) {
    throw py::value_error("size " + refusal);
  }
  if (const std::string refusal = Sector::refusal(first, read); !refusal.empty()) {
    throw py::value_error(refusal);
  }
  return Sector(first, read);
}

// Rows follow registration order; the help words get the option's range and default appended when
// it has any.
std::vector<std::tuple<std::string, std::string, std::string>> filterTable() {
  FilterTable table;
  std::vector<std::tuple<std::string, std::string, std::string>> rows;
  for (const OptionSet::Described& d : table.options.described()) {
    if (!table.isFilter(d)) continue;
    const std::string tail = rangeAndDefault(d.text);
    rows.emplace_back(FilterOptions::keyword(OptionSet::nameOf(d.option)), d.text.value,
                      d.text.help + (tail.empty() ? "" : " " + tail));
  }
  return rows;
}

// A section heading is written each time it differs from the previous filter's, so filters
// registered under one heading share it; a flag is shown as keyword=True.
std::string filterHelp() {
  FilterTable table;
  std::string text, section;
  for (const OptionSet::Described& d : table.options.described()) {
    if (!table.isFilter(d)) continue;
    if (d.section != section) {
      section = d.section;
      text += "\n" + section + "\n";
    }
    const std::string tail = rangeAndDefault(d.text);
    text += "    " + FilterOptions::keyword(OptionSet::nameOf(d.option)) +
            (d.text.value.empty() ? "=True" : "=" + d.text.value) + ": " + d.text.help +
            (tail.empty() ? "" : " " + tail) + "\n";
  }
  return text;
}

}  // namespace orvane::python
