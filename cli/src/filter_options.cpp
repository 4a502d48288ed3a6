/*
 * Turns the star and world filter options into a Filter. The constructor registers every option
 * under two help headings, binding each to a member that parsing fills in. Validators refuse bad
 * text at parse time and rewrite some of it, such as class letters to upper case. After parsing,
 * filter() copies only the options actually given into the Filter, and every world condition also
 * turns on world counting. given() and keyword() name the given options for the callers' output.
 */
#include "orvane/cli/filter_options.h"

#include <CLI/CLI.hpp>
#include <cstring>

#include "orvane/cli/command_line.h"
#include "orvane/generation/star.h"

namespace orvane {
namespace {

constexpr uint64_t kMaxCount = 1000;  // slots or worlds: far above any system

// The world conditions in the order of the help text, each with its words there.
struct TraitOption {
  Trait trait;
  const char* name;
  const char* help;
};
// The index i pairs this entry with traitOptions_[i] and traits_[i]. The constructor and filter()
// both loop over kTraitCount, so the static_assert below keeps the table exactly one entry per
// trait.
constexpr TraitOption kTraitOptions[] = {
    {kEcosphere, "--ecosphere", "in the stellar ecosphere"},
    {kOxygen, "--oxygen", "an oxygen/nitrogen atmosphere"},
    {kWater, "--water", "water from arid to ocean world"},
    {kTemperate, "--temperate", "a cool, plain or warm temperate climate"},
    {kLife, "--life", "proto-organisms up to highly evolved life"},
    {kSentient, "--sentient", "sentient beings"},
    {kEarthlike, "--earthlike",
     "a rock planet in the ecosphere with oxygen, water and a temperate climate"},
};
static_assert(sizeof kTraitOptions / sizeof kTraitOptions[0] == kTraitCount,
              "one option per trait");

CLI::Validator starClasses() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // '\x01' is the placeholder that command_line.cpp's parse replaces with the option's name,
        // so the message reads "--class 'gx': ...".
        const std::string name(1, '\x01');
        if (text.empty()) return name + " '' names no class; give letters of " + kStarClasses;
        std::string upper;
        for (char c : text) {
          const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
          // strchr also matches a '\0' against the string's terminator, so a NUL byte has to be
          // refused explicitly.
          if (u == '\0' || std::strchr(kStarClasses, u) == nullptr) {
            return name + " '" + text + "': '" + std::string(1, c) +
                   "' is not a star class; the classes are " + kStarClasses;
          }
          upper += u;
        }
        // Only ASCII letters are upper-cased: "gk" is stored as "GK".
        text = upper;
        return {};
      },
      "", "star classes");
}

constexpr int64_t kFirstType = 1;
constexpr int64_t kLastType = 5;

// Comma-separated whole numbers from 1 to 5, each checked as --min-slots is.
CLI::Validator stellarTypeList() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Splits the text on commas and checks each item with wholeNumber(1, 5). "4,5" passes as
        // "4", then "5", ending at npos. "4,,5" and "4," fail at their empty second item.
        const CLI::Validator type = wholeNumber(kFirstType, kLastType);
        std::size_t start = 0;
        for (int item = 1;; ++item) {
          const std::size_t comma = text.find(',', start);
          std::string checked = text.substr(start, comma - start);
          if (checked.empty()) {
            return "'" + text + "': item " + std::to_string(item) + " is empty; give types from " +
                   rangeText(kFirstType, kLastType) + " separated by commas, e.g. 4,5";
          }
          const std::string message = type(checked);
          if (!message.empty()) return message;
          if (comma == std::string::npos) return {};
          start = comma + 1;
        }
      },
      "", "stellar types");
}

}  // namespace

FilterOptions::FilterOptions(OptionSet& options, const std::string& heading) {
  options.section(heading);
  classOption_ = options
                     .add({"--class", "the star's class is one of LETTERS, e.g. GK", "LETTERS",
                           "star classes, e.g. GK", std::string("letters of ") + kStarClasses},
                          classes_)
                     ->transform(starClasses());
  stellarOption_ = options
                       .add({"--stellar-type", "the stellar type is one of LIST, e.g. 4,5", "LIST",
                             "stellar types, e.g. 4,5", rangeText(kFirstType, kLastType)},
                            stellarTypes_)
                       ->check(stellarTypeList());
  minSlotsOption_ =
      options.number({"--min-slots", "at least N reported slots"}, minSlots_, 0, kMaxCount);
  // section() sets the help heading for the options added after it. section("") at the end keeps
  // any later options out of the world heading.
  options.section(kWorldHeading);
  typeOption_ =
      options
          .add({"--type", "worlds are of this slot type", "TYPE", "a slot type",
                "rock, gas, asteroid or empty"},
               type_)
          ->check(oneOf({"rock", "gas", "asteroid", "empty"}, "rock, gas, asteroid or empty"));
  for (int i = 0; i < kTraitCount; ++i) {
    traitOptions_[i] = options.flag({kTraitOptions[i].name, kTraitOptions[i].help}, traits_[i]);
  }
  minWorldsOption_ = options.number(
      {"--min-worlds", "at least N worlds", "N", "", "", "1 when a world condition is given"},
      minWorlds_, 0, kMaxCount);
  options.section("");
  // Kept in help order, so given() names the options in that order.
  options_ = {classOption_, stellarOption_, minSlotsOption_, typeOption_};
  for (CLI::Option* option : traitOptions_) options_.push_back(option);
  options_.push_back(minWorldsOption_);
}

// Valid only after parsing. Fields whose options were not given keep the Filter's defaults.
Filter FilterOptions::filter() const {
  Filter f;
  if (classOption_->count() > 0) f.classes = classes_;
  if (stellarOption_->count() > 0) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = stellarTypes_.find(',', start);
      // Each item has already passed stellarTypeList, so stoi sees a whole number from 1 to 5.
      f.stellarTypes.push_back(
          static_cast<int32_t>(std::stoi(stellarTypes_.substr(start, comma - start))));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (minSlotsOption_->count() > 0) f.minSlots = minSlots_;
  if (typeOption_->count() > 0) {
    for (const TypeName& t : kTypeNames) {
      // oneOf has already limited type_ to the four names.
      if (type_ == t.name) f.type = t.type;
    }
    f.countWorlds = true;
  }
  for (int i = 0; i < kTraitCount; ++i) {
    if (traits_[i]) {
      // Traits combine with OR: --oxygen --water asks for both bits.
      f.traits |= kTraitOptions[i].trait;
      f.countWorlds = true;
    }
  }
  if (minWorldsOption_->count() > 0) {
    f.minWorlds = minWorlds_;
    f.countWorlds = true;
  }
  return f;
}

// "--class" becomes "star_class" and "--type" becomes "world_type". Any other option loses its
// leading dashes and has its inner dashes turned to underscores, so "--min-slots" becomes
// "min_slots".
std::string FilterOptions::keyword(const std::string& option) {
  if (option == "--class") return "star_class";
  if (option == "--type") return "world_type";
  std::string word = option.substr(option.find_first_not_of('-'));
  for (char& c : word) {
    if (c == '-') c = '_';
  }
  return word;
}

std::vector<std::string> FilterOptions::given() const {
  std::vector<std::string> names;
  for (const CLI::Option* option : options_) {
    if (option->count() > 0) names.push_back(option->get_name());
  }
  return names;
}

}  // namespace orvane
