/*
 * Turns orvane-render's command line into RenderOptions. Each option is declared on an OptionSet,
 * and the validators for --size, --select, --zoom, --turn and --filter write their values straight
 * into `options` while the parse runs. After the parse, the combinations are checked in a fixed
 * order, and the first one that fails becomes the single refusal line with kBadUsage. Help and
 * version return only text. pictureFile and checkPattern expand the key field of the output
 * pattern; main's gatherKeys calls checkPattern again once the keys of --keys are known.
 */
#include "render_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/options.h"
#include "orvane/cli/sector_options.h"
#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

constexpr char kProgram[] = "orvane-render";

constexpr char kUsage[] =
    "usage: orvane-render (--key KEY ... | --keys FILE | --sector KEY --map) [OPTION ...]";

constexpr char kDescription[] =
    "Renders the system of a key to a PNG file, without a window or a display: the\n"
    "picture the viewer shows for the same key, size and view. Renders many keys in\n"
    "one go, each picture the same as a run for its key alone. Prints nothing on\n"
    "success and replaces the files that exist.";

constexpr char kFooter[] =
    "The view options mean what the viewer's keys do: --select N is where N presses\n"
    "of End reach (Home for N < 0; 0 is the star), --turn the two rotation angles in\n"
    "degrees, --zoom the distance the Page keys change (more negative is farther).\n"
    "\n"
    "--keys reads a key from the start of each line, so the lines of\n"
    "orvane-roll --find can be piped in; blank lines are skipped. Every line is checked\n"
    "before the first picture is drawn. On a terminal, a progress line shows on stderr.\n"
    "\n"
    "Exit status: 0 written, 1 failed (no OpenGL, no images, a file not written: the\n"
    "pictures written before it stay), 2 bad usage (nothing drawn; or -o - to a\n"
    "terminal), 130 interrupted by Ctrl+C (143 by SIGTERM) between pictures.\n"
    "\n"
    "--map draws the map the viewer's Tab shows for the sector, at the picture's size,\n"
    "opened on hex 0101: the view options do not apply to it, the filters grey the\n"
    "hexes that fail, and --catalogue FILE names the hexes as that catalogue does.\n"
    "\n"
    "Examples:\n"
    "  orvane-render --key 1765500179 --size 1280x720 --select 3 -o system.png\n"
    "  orvane-render --sector 1765500000 --sector-size 8x10 --earthlike --map -o map.png\n"
    "  orvane-roll --find --earthlike --limit 20 | orvane-render --keys - -o 'earthlike-{key}.png'";

// A whole text as one number, in the C locale, with nothing before or after it but an optional
// sign (from_chars itself takes no '+'; people type one).
template <typename Number>
bool parseWhole(const std::string& text, Number& value) {
  // A leading '+' is skipped by hand because from_chars refuses it; "+-5" is then refused so that
  // two signs never pass.
  const bool plus = !text.empty() && text[0] == '+';
  const char* begin = text.data() + (plus ? 1 : 0);
  const char* end = text.data() + text.size();
  // Empty text, or a bare "+", is refused here, before from_chars could leave `value` untouched
  // and still be taken for a number.
  if (begin == end || (plus && *begin == '-')) return false;
  const auto [stop, status] = std::from_chars(begin, end, value);
  // Both a failed conversion (including result_out_of_range) and trailing text refuse: "12px"
  // stops at 'p', so stop != end. Leading spaces also fail, since from_chars skips none.
  return status == std::errc() && stop == end;
}

bool parseReal(const std::string& text, float& value) {
  // from_chars for float accepts "inf" and "nan"; isfinite refuses them, so no view angle or zoom
  // is ever infinite or NaN.
  return parseWhole(text, value) && std::isfinite(value);
}

// The checks below return "" for a good value, or the sentence that refuses it, which the parse
// puts after the option's name.
std::string sizeProblem(const std::string& text, int& width, int& height) {
  const std::string range = "sides " + rangeText(1, kMaxPictureSide);
  // Either 'x' or 'X' separates, and the first one found splits, so "640x480x2" fails because
  // "480x2" has trailing text.
  const std::size_t x = text.find_first_of("xX");
  int w = 0;
  int h = 0;
  if (x == std::string::npos || !parseWhole(text.substr(0, x), w) ||
      !parseWhole(text.substr(x + 1), h)) {
    return "'" + text + "' is not WIDTHxHEIGHT with sides from 1 to " +
           std::to_string(kMaxPictureSide);
  }
  // A well-formed size outside 1..kMaxPictureSide, such as "0x480", is reported as out of range
  // instead of as a malformed size.
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
    return outOfRange(text, range);
  }
  // Width and height are written only when both sides pass, so a refused value changes neither.
  width = w;
  height = h;
  return {};
}

std::string turnProblem(const std::string& text, float& x, float& y) {
  // Only the first comma splits, so "1,2,3" fails because "2,3" is not one number.
  const std::size_t comma = text.find(',');
  float first = 0.0f;
  float second = 0.0f;
  if (comma == std::string::npos || !parseReal(text.substr(0, comma), first) ||
      !parseReal(text.substr(comma + 1), second)) {
    return "'" + text + "' is not two finite numbers X,Y";
  }
  x = first;
  y = second;
  return {};
}

std::string zoomProblem(const std::string& text, float& zoom) {
  return parseReal(text, zoom) ? std::string() : "'" + text + "' is not a finite number";
}

// A sign, then digits: a whole number, however large.
bool wholeShape(const std::string& text) {
  // At most one leading sign is skipped; "" and "-" have no digits and fail the size test.
  const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return text.size() > start &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number that fits an int; past it, out of range.
std::string selectProblem(const std::string& text, int& slot) {
  // When parseWhole fails on text of whole-number shape, the number cannot fit an int, so
  // "99999999999" gets the range message and "abc" gets the shape message.
  if (parseWhole(text, slot)) return {};
  if (wholeShape(text)) return outOfRange(text, rangeText(INT32_MIN, INT32_MAX));
  return "'" + text + "' is not a whole number";
}

std::string filterProblem(const std::string& text, int& filter) {
  int value = 0;
  // Shape is checked first, so "x" says what is expected, while "7" or a huge number says out of
  // range.
  if (!wholeShape(text)) return "'" + text + "' is not 0, 1 or 2";
  if (!parseWhole(text, value) || value < 0 || value > 2) return outOfRange(text, "0, 1 or 2");
  filter = value;
  return {};
}

// A CLI11 check from one of the checks above, which reads the value into its field as it checks
// it: a value given twice is checked twice, and the last one stays, as the last value wins.
template <class Check>
CLI::Validator checkedBy(Check check) {
  // The empty description leaves the option's own help text unchanged.
  return CLI::Validator([check](std::string& text) -> std::string { return check(text); }, "");
}

// The command line refused, with the line that says why.
ParsedRenderOptions refused(std::string line) {
  // main prints `error` through usageError, since options is empty and exitCode is not kDone.
  ParsedRenderOptions parsed;
  parsed.exitCode = kBadUsage;
  parsed.error = std::move(line);
  return parsed;
}

}  // namespace

// Options are checked and read by their validators during the parse, so that each bad value is
// named in the shared module's words; a refused command line returns none of what was read.
ParsedRenderOptions parseRenderOptions(int argc, const char* const* argv) {
  OptionSet set(kProgram);
  std::vector<int32_t> keys;
  std::string keysFile;
  std::string output;
  std::string size;
  std::string select;
  std::string zoom;
  std::string turn;
  std::string filter;
  bool noLighting = false;
  bool noClouds = false;
  bool noOrbits = false;
  bool labels = false;
  // A default ViewState supplies the defaults that help shows for --select and --filter.
  const ViewState start;
  RenderOptions options;
  set.section("Which systems:");
  CLI::Option* keyOption = set.keyList(
      {"--key", "a system's key, a whole number as `orvane --key` takes; may be repeated"}, keys);
  CLI::Option* keysOption =
      set.add({"--keys", "a file of keys, one a line; - reads standard input; not with --key",
               "FILE", "a file of keys, or - for standard input"},
              keysFile);
  // --key and --keys together are refused during the parse, before any of the later combination
  // checks.
  set.exclude(keysOption, keyOption, "--key and --keys do not go together");
  set.section("The files:");
  set.add(
      {"-o,--output", "the PNG files to write, {key} standing for each key, - for standard output",
       "PATTERN", "a file name", "", "orvane-{key}.png"},
      output);
  set.add({"--size", "the picture's size in pixels", "WxH", "a size, e.g. 640x480",
           "sides " + rangeText(1, kMaxPictureSide), "640x480"},
          size)
      ->check(checkedBy(
          [&](const std::string& t) { return sizeProblem(t, options.width, options.height); }));
  bool map = false;
  SectorOptions sectorOptions(set, "A sector's map:", "--sector-size");
  set.section("A sector's map:");
  set.flag({"--map", "draw the map of the sector (--sector) in place of systems"}, map);
  std::string catalogue;
  set.add({"--catalogue", "the catalogue whose names the map's hexes show; only with --map",
           "FILE", "a catalogue file"},
          catalogue);
  FilterOptions filterOptions(set, "The map's filters (failing hexes are greyed):");
  set.section("The view, as the viewer's keys change it:");
  set.add({"--select",
           "the selected slot, as N presses of End reach (Home for N < 0); 0 is the star", "N",
           "a slot number", "", std::to_string(start.selectedPlanet)},
          select)
      ->check(checkedBy(
          [&](const std::string& t) { return selectProblem(t, options.view.selectedPlanet); }));
  set.add({"--zoom", "the distance the Page keys change; more negative is farther", "Z", "a number",
           "", "-5"},
          zoom)
      ->check(checkedBy([&](const std::string& t) { return zoomProblem(t, options.view.zoom); }));
  set.add({"--turn", "the rotation angles about x and y in degrees", "X,Y", "two numbers X,Y", "",
           "15,0"},
          turn)
      ->check(checkedBy([&](const std::string& t) {
        return turnProblem(t, options.view.xRotation, options.view.yRotation);
      }));
  set.flag({"--no-lighting", "draw without lighting, as the L key turns it off"}, noLighting);
  set.flag({"--no-clouds", "draw without cloud layers, as the M key turns them off"}, noClouds);
  set.flag({"--no-orbits", "draw without orbit rings, as the O key turns them off"}, noOrbits);
  set.flag({"--labels", "label every body with its name, as the T key does"}, labels);
  set.add({"--filter", "texture filter (the F key): 0 nearest, 1 linear, 2 mipmapped", "0|1|2",
           "0, 1 or 2", "", std::to_string(start.filter)},
          filter)
      ->check(
          checkedBy([&](const std::string& t) { return filterProblem(t, options.view.filter); }));

  ParseRules rules;
  // A bare word such as "5 6" after --key is refused, and strayHint tells the user what to type
  // instead.
  rules.positionalsAllowed = false;
  rules.strayHint =
      "give each key its own --key (--key 5 --key 6), or list them in a file for --keys";
  try {
    set.parse(argc, argv, rules);
  } catch (const UsageError& e) {
    // Bad values that the validators reject come out here as a UsageError carrying their sentence.
    return refused(e.what());
  }
  if (set.helpAsked() || set.versionAsked()) {
    ParsedRenderOptions parsed;
    // Help is the usage line, the description, the option list and the footer; --version gives
    // only the version line.
    parsed.text = set.helpAsked() ? std::string(kUsage) + "\n" + kDescription + "\n\nOptions:\n" +
                                        set.help() + "\n" + kFooter + "\n"
                                  : versionLine(kProgram);
    return parsed;
  }

  options.keys = keys;
  // Counting --keys, rather than testing keysFile, also treats "--keys ''" as asking for systems,
  // so --map with it is still refused.
  const bool systems = !keys.empty() || set.app().count("--keys") > 0;
  if (map && !sectorOptions.given()) {
    return refused("--map draws a sector's map: give its first key with --sector KEY");
  }
  if (sectorOptions.given() && !map) {
    return refused("--sector is for --map: add --map to draw the sector's map");
  }
  if (map && systems) {
    return refused("--map draws a sector's map, not systems: leave out --key and --keys");
  }
  if (!filterOptions.given().empty() && !map) {
    return refused(filterOptions.given().front() +
                   " greys a sector's map: give it with --sector KEY --map");
  }
  if (set.app().count("--catalogue") > 0 && !map) {
    return refused("--catalogue names the hexes of a sector's map: give it with --sector KEY --map");
  }
  // An option given with an empty value is refused here, because an empty catalogue path would
  // mean no catalogue to main.
  if (set.app().count("--catalogue") > 0 && catalogue.empty()) {
    return refused("--catalogue needs a file name");
  }
  if (map) {
    options.mapCatalogue = catalogue;
    try {
      // sector() reports a bad sector by throwing UsageError, which becomes a refusal like any
      // other.
      options.mapSector = sectorOptions.sector();
    } catch (const UsageError& e) {
      return refused(e.what());
    }
    options.mapFilter = filterOptions.filter();
  }
  // A map needs no keys; system pictures need at least one --key or a --keys file.
  if (!map && keys.empty() && set.app().count("--keys") == 0) {
    return refused("--key is required: a key to render, or --keys FILE");
  }
  if (set.app().count("--keys") > 0) {
    if (keysFile.empty()) return refused("--keys needs a file name, or - for standard input");
    options.keysFile = keysFile;
  }
  // Without -o, options.output keeps the value that RenderOptions starts with.
  if (set.app().count("--output") > 0) {
    if (output.empty()) return refused("--output needs a file name");
    options.output = output;
  }
  // Only the --key count is known at this point; with --map the list is empty, so any pattern
  // passes.
  if (std::string error = checkPattern(options.output, options.keys.size()); !error.empty()) {
    return refused(std::move(error));
  }
  // The view flags are negative on the command line but positive in ViewState, so they are
  // inverted here.
  options.view.lighting = !noLighting;
  options.view.clouds = !noClouds;
  options.view.orbits = !noOrbits;
  options.view.labels = labels;
  ParsedRenderOptions parsed;
  parsed.options = options;
  return parsed;
}

std::string pictureFile(const std::string& pattern, int32_t key) {
  const std::string text = std::to_string(key);
  std::string file;
  std::size_t from = 0;
  // Every occurrence of the field is replaced, not just the first. `from` skips past the field,
  // whose length excludes the terminating NUL: with the field written {key}, as the help gives it,
  // "a{key}b{key}" and key 7 give "a7b7".
  for (std::size_t at = pattern.find(kKeyField); at != std::string::npos;
       at = pattern.find(kKeyField, from)) {
    file.append(pattern, from, at - from).append(text);
    from = at + sizeof kKeyField - 1;
  }
  // A pattern without the field comes back unchanged, and a negative key appears with its sign, as
  // in "orvane--5.png".
  return file.append(pattern, from, std::string::npos);
}

std::string checkPattern(const std::string& pattern, std::size_t keyCount) {
  // Zero or one key can use any name; more keys need the field. For example, three keys with
  // "out.png" are refused, because every picture would overwrite the same file.
  if (keyCount <= 1 || pattern.find(kKeyField) != std::string::npos) return {};
  return "--output '" + pattern + "' has no " + kKeyField + ", so " + std::to_string(keyCount) +
         " pictures would write the same file";
}

}  // namespace orvane
