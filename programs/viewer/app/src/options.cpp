// The viewer's options, read by the command-line module all four programs share.
#include "app/options.h"

#include <memory>
#include <string>
#include <utility>

#include "orvane/cli/catalogue_options.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/options.h"
#include "orvane/cli/sector_options.h"
#include "orvane/controls/bindings.h"

namespace orvane {
namespace {

constexpr char kProgram[] = "orvane";

// The first line of `usageText` and, alone, what `synopsisText` returns.
constexpr char kSynopsis[] =
    "usage: orvane [--windowed | --fullscreen] [--no-vsync] [--key KEY] [FILTER ...]";
// Already ends in a newline, so `kDescription` follows it directly.
constexpr char kSectorSynopsis[] =
    "       orvane [--windowed | --fullscreen] [--no-vsync] --sector KEY [--size CxR]\n"
    "              [FILTER ...]\n";

constexpr char kDescription[] =
    "Rolls a star system, prints its dice and report, and shows it in a window.\n"
    "\n"
    "A sector, a block of neighbouring keys on a hex grid, starts on its hex 0101; W and S show\n"
    "the hex above and below, A and D the hex to the left and right; N and Shift+N step\n"
    "through its hexes that pass the filters, in hex order. Not with --key.\n";

// Passed to `FilterOptions` as the heading its options are listed under in the help.
constexpr char kFiltersHeading[] =
    "Filters, as orvane-roll --find takes them (all given must hold). With any, the first\n"
    "system shown is the first from the start key on that passes; N shows the next key whose\n"
    "system passes, Shift+N the one before (without filters, the next or previous key).";

// Appended last in `usageText`, after the key list.
constexpr char kExitStatus[] =
    "\n"
    "Exit status: 0 closed (the window, Escape, Ctrl+C in the terminal, or SIGTERM),\n"
    "1 could not run (no display, window, OpenGL or images), 2 bad usage.\n";

// Every option registered, with the fields CLI11 writes into.
struct CommandLine {
  // Declared first because members are built in declaration order, and `catalogue{set}` registers
  // into it during construction.
  OptionSet set{kProgram};
  bool windowed = false;
  bool fullscreen = false;
  bool noVsync = false;
  int32_t key = 0;
  // Kept so that `parseOptions` can ask whether `--key` was given, which `key` alone cannot tell
  // from its default.
  CLI::Option* keyOption = nullptr;
  CatalogueOptions catalogue{set};
  std::unique_ptr<SectorOptions> sectorOptions;
  std::unique_ptr<FilterOptions> filters;

  CommandLine() {
    CLI::Option* windowedOption =
        set.flag({"--windowed", "open in a 640x480 window without asking"}, windowed);
    CLI::Option* fullscreenOption =
        set.flag({"--fullscreen", "open full screen without asking"}, fullscreen);
    set.exclude(windowedOption, fullscreenOption,
                "--windowed and --fullscreen cannot be used together");
    set.flag({"--no-vsync", "draw frames as fast as possible instead of at the display's rate"},
             noVsync);
    keyOption = set.key(
        {"--key", "roll the first system from KEY instead of the clock", "", "", "", "the clock"},
        key);
    catalogue.addCatalogue("the catalogue that B names systems in and [ and ] step through");
    catalogue.addNoCatalogue(
        "the window leaves the catalogue out: no names, and B, [ and ] say there is none");
    sectorOptions = std::make_unique<SectorOptions>(set, "Sectors:");
    // Registered only once `sectorOptions` exists, since the exclusion needs both option pointers.
    set.exclude(keyOption, sectorOptions->sectorOption(),
                "--key and --sector do not go together; a sector starts on its first key");
    // orvane-roll's own filter options, so that their values mean the same and bad ones get the
    // same words.
    filters = std::make_unique<FilterOptions>(set, kFiltersHeading);
  }
};

// The key table's help lines, as the H overlay shows them.
std::string keyList() {
  std::string text = "\nKeys and mouse in the window (H shows them over the scene):\n";
  for (const HelpLine& line : helpLines()) {
    std::string input = std::string("  ") + line.input;
    // Pads the input column to at least 22 characters and always leaves two spaces after it, so "
    // Shift+N" (9 characters) is padded to 22, while a 21-character input grows to 23.
    input.resize(std::max<std::size_t>(input.size() + 2, 22), ' ');
    text += input + line.does + "\n";
  }
  return text;
}

// A failed parse carries no options, only the message to print.
ParsedOptions failure(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

}  // namespace

// The error string is empty on success, and help and version requests are only recorded in the
// options for the caller to act on.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  CommandLine line;
  std::optional<Sector> sector;
  ParseRules rules;
  // A stray word on the command line is rejected, and `strayHint` points the user to `--key`
  // instead.
  rules.positionalsAllowed = false;
  rules.strayHint = "give the key as --key KEY (orvane-roll KEY ... replays several keys)";
  try {
    line.set.parse(argc, argv, rules);
    // Inside the `try` so that a `UsageError` raised while turning the sector options into a
    // sector is reported like any other usage error.
    sector = line.sectorOptions->sector();
  } catch (const UsageError& e) {
    return failure(e.what());
  }
  Options options;
  options.sector = sector;
  options.help = line.set.helpAsked();
  options.version = line.set.versionAsked();
  // Set only when one of the two flags is given, and the exclusion means at most one can be; with
  // neither, `options.fullscreen` keeps its default.
  if (line.windowed || line.fullscreen) options.fullscreen = line.fullscreen;
  options.vsync = !line.noVsync;
  // Copied only when the option was actually given, so an omitted `--key` stays distinct from any
  // key value.
  if (OptionSet::given(line.keyOption)) options.key = line.key;
  // Checked after parsing, and reported through the same failure path as usage errors.
  if (std::string problem = line.catalogue.problem(); !problem.empty()) {
    return failure(std::move(problem));
  }
  options.catalogueFile = line.catalogue.file();
  options.noCatalogue = line.catalogue.leftOut();
  options.filter = line.filters->filter();
  return ParsedOptions{options, {}};
}

const char* usageText() {
  // Built once on first call from a fresh `CommandLine`, so the help lists every registered
  // option, and the static string keeps the returned pointer valid afterwards.
  static const std::string text = [] {
    const CommandLine line;
    return std::string(kSynopsis) + "\n" + kSectorSynopsis + kDescription + "\nOptions:\n" +
           line.set.help() + keyList() + kExitStatus;
  }();
  return text.c_str();
}

const char* synopsisText() { return kSynopsis; }

const char* programName() { return kProgram; }

}  // namespace orvane
