// The viewer's options, read by the command-line module all three programs share.
#include "app/options.h"

#include <string>
#include <utility>

#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/sector_options.h"

namespace orvane {
namespace {

// The help before the filters. usageText swaps its %SECTOR% slot for the sector help, so that slot
// must appear in this text exactly once.
constexpr char kUsage[] =
    "Usage: orvane [--windowed | --fullscreen] [--no-vsync] [--key KEY] [FILTER ...]\n"
    "       orvane [--windowed | --fullscreen] [--no-vsync] --sector KEY [--size CxR]\n"
    "              [FILTER ...]\n"
    "Rolls a star system, prints its dice and report, and shows it in a window.\n"
    "  --windowed    open in a 640x480 window without asking\n"
    "  --fullscreen  open full screen without asking\n"
    "  --no-vsync    draw frames as fast as possible instead of at the display's rate\n"
    "  --key KEY     roll the first system from KEY instead of the clock\n"
    "                (a decimal integer from -2147483648 to 2147483647)\n"
    "  --help        print this help and exit\n"
    "  --version     print the program's name and version and exit\n"
    "\n"
    "A sector, a block of neighbouring keys on a hex grid, starts on its hex 0101; W and S show\n"
    "the hex above and below, A and D the hex to the left and right; N and Shift+N step\n"
    "through its hexes that pass the filters, in hex order. Not with --key.\n"
    "%SECTOR%"
    "\n"
    "Filters, as orvane-roll --find takes them (all given must hold). With any, the first\n"
    "system shown is the first from the start key on that passes; N shows the next key whose\n"
    "system passes, Shift+N the one before (without filters, the next or previous key).\n";

// Joined after the shared filter help, so the keys and exit statuses come last in the usage text.
constexpr char kUsageAfterFilters[] =
    "\n"
    "Keys: L M F O T Space PgUp PgDn arrows Home End Enter Backspace Ctrl+C Ctrl+V N Shift+N\n"
    "W S A D F1 F10 H Escape; H in the window lists what each does.\n"
    "\n"
    "Exit status: 0 closed (the window, Escape, Ctrl+C in the terminal, or SIGTERM),\n"
    "1 could not run (no display, window, OpenGL or images), 2 bad usage.\n";

constexpr char kVersion[] = "orvane " ORVANE_VERSION "\n";

// A failed parse: no options, only the words the caller shows.
ParsedOptions failure(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

}  // namespace

// Every option is declared on one CLI::App and parsed before any flag is turned into Options. A
// UsageError comes back as a failure result, never as an exception.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  Options options;
  CLI::App app{"orvane"};
  // With no name given, set_help_flag drops CLI11's own help flag, so --help only sets
  // options.help and nothing is printed here.
  app.set_help_flag();
  bool windowed = false, fullscreen = false, noVsync = false;
  int32_t key = 0;
  app.add_flag("--help", options.help);
  app.add_flag("--version", options.version);
  CLI::Option* windowedOption = app.add_flag("--windowed", windowed);
  // The two flags exclude each other in CLI11 as well. The pair passed to parse below gives the
  // words a user sees when both are given.
  app.add_flag("--fullscreen", fullscreen)->excludes(windowedOption);
  app.add_flag("--no-vsync", noVsync);
  CLI::Option* keyOption = addKeyOption(app, "--key", key);
  // orvane-roll's own filter options, so that their values mean the same and bad ones get the
  // same words.
  const FilterOptions filters(app);
  SectorOptions sectorOptions(app);
  // A sector starts on its own first key, so a start key cannot be given with it.
  keyOption->excludes(sectorOptions.sectorOption());
  try {
    parse(app, argc, argv,
          {{"--windowed", "--fullscreen", "--windowed and --fullscreen cannot be used together"},
           {"--key", "--sector",
            "--key and --sector do not go together; a sector starts on its first key"},
           SectorOptions::sizeNeedsSector()},
          /*positionalsAllowed=*/false);
    // The sector is read inside the try, so a UsageError from reading it also ends in failure.
    options.sector = sectorOptions.sector();
  } catch (const UsageError& e) {
    return failure(e.what());
  }
  // Only an explicit flag sets fullscreen: --windowed gives false, --fullscreen true, and with
  // neither the default of Options stays.
  if (windowed || fullscreen) options.fullscreen = fullscreen;
  options.vsync = !noVsync;
  // count() tells a --key that was given from one that was not, so an explicit --key 0 still sets
  // the key.
  if (keyOption->count() > 0) options.key = key;
  options.filter = filters.filter();
  return ParsedOptions{options, {}};
}

// The text is built on the first call and kept in a function-local static, so the pointer returned
// stays valid to the end of the program.
const char* usageText() {
  static const std::string text = [] {
    std::string usage = kUsage;
    const std::string slot = "%SECTOR%";
    usage.replace(usage.find(slot), slot.size(), kSectorHelp);
    return usage + kFilterHelp + kUsageAfterFilters;
  }();
  return text.c_str();
}

const char* versionText() { return kVersion; }

}  // namespace orvane
