/*
 * Splits the viewer's command line in two. Arguments that name one of the shared filter options,
 * with their values, go into a second argument list, which is parsed by a CLI11 app built from
 * cli::FilterOptions after the loop. The viewer's own flags are matched by hand. An unknown
 * argument, clashing window modes or a bad key ends parsing at once with a message. Otherwise the
 * options come back with the filter that the parse produced.
 */
#include "app/options.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

constexpr char kUsage[] =
    "Usage: orvane [--windowed | --fullscreen] [--no-vsync] [--key KEY] [FILTER ...]\n"
    "Rolls a star system, prints its dice and report, and shows it in a window.\n"
    "  --windowed    open in a 640x480 window without asking\n"
    "  --fullscreen  open full screen without asking\n"
    "  --no-vsync    draw frames as fast as possible instead of at the display's rate\n"
    "  --key KEY     roll the first system from KEY instead of the clock\n"
    "                (a decimal integer from -2147483648 to 2147483647)\n"
    "  --help        print this help and exit\n"
    "  --version     print the program's name and version and exit\n"
    "\n"
    "Filters, as orvane-roll --find takes them (all given must hold). With any, the first\n"
    "system shown is the first from the start key on that passes; N shows the next key whose\n"
    "system passes, Shift+N the one before (without filters, the next or previous key).\n"
    "  --class LETTERS     the star's class is one of LETTERS, e.g. GK (of OBFGKMNCP)\n"
    "  --stellar-type LIST the stellar type is one of LIST, e.g. 4,5\n"
    "  --min-slots N       at least N reported slots\n"
    "A world is a reported slot that meets every world condition given:\n"
    "  --type TYPE     rock, gas, asteroid or empty\n"
    "  --ecosphere     in the stellar ecosphere\n"
    "  --oxygen        an oxygen/nitrogen atmosphere\n"
    "  --water         water from arid to ocean world\n"
    "  --temperate     a cool, plain or warm temperate climate\n"
    "  --life          proto-organisms up to highly evolved life\n"
    "  --sentient      sentient beings\n"
    "  --earthlike     a rock planet in the ecosphere with oxygen, water and a temperate climate\n"
    "  --min-worlds N  at least N worlds (default 1 when a world condition is given)\n"
    "\n"
    "Keys: L M F O T Space PgUp PgDn arrows Home End Enter Backspace Ctrl+C Ctrl+V N Shift+N\n"
    "F1 F10 H Escape; H in the window lists what each does.\n";

constexpr char kVersion[] = "orvane " ORVANE_VERSION "\n";

// No options, only the message, so the caller can tell failure from success by the empty optional.
ParsedOptions failure(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

// The filter option `arg` names (also as --name=value), or null.
const CLI::Option* filterOption(const CLI::App& app, const std::string& arg) {
  // Only "--" arguments are looked up, so single-dash and bare words fall through to the viewer's
  // own checks.
  if (arg.rfind("--", 0) != 0) return nullptr;
  // "--class=GK" gives "--class"; without '=' find yields npos and the whole argument is kept.
  const std::string name = arg.substr(0, arg.find('='));
  for (const CLI::Option* option : app.get_options()) {
    if (option->check_name(name)) return option;
  }
  return nullptr;
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
  Options options;
  // The filters are orvane-roll's own options, parsed by the same code, so that their values
  // mean the same and bad ones get the same words.
  CLI::App filterApp{"orvane"};
  filterApp.set_help_flag();
  const cli::FilterOptions filters(filterApp);
  // argv[0] stays first so that filterArgs has the shape of a full command line.
  std::vector<const char*> filterArgs{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (const CLI::Option* option = filterOption(filterApp, arg)) {
      filterArgs.push_back(arg);
      // A separate value is needed only when the option expects one and none came after '='.
      // "--class GK" takes "GK", "--class=GK" takes nothing more, and a flag like "--ecosphere"
      // never does.
      const bool takesValue =
          option->get_items_expected_min() > 0 && std::strchr(arg, '=') == nullptr;
      // An option-like next argument is not swallowed: it is left for the loop to read as its own
      // argument.
      if (takesValue && i + 1 < argc && !cli::looksLikeOption(argv[i + 1])) {
        filterArgs.push_back(argv[++i]);
      }
      continue;
    }
    if (std::strcmp(arg, "--help") == 0) {
      options.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      options.version = true;
    } else if (std::strcmp(arg, "--windowed") == 0 || std::strcmp(arg, "--fullscreen") == 0) {
      bool fullscreen = std::strcmp(arg, "--fullscreen") == 0;
      // Repeating the same mode is accepted; only the opposite one fails.
      if (options.fullscreen && *options.fullscreen != fullscreen)
        return failure("--windowed and --fullscreen cannot be used together");
      options.fullscreen = fullscreen;
    } else if (std::strcmp(arg, "--no-vsync") == 0) {
      options.vsync = false;
    } else if (std::strcmp(arg, "--key") == 0) {
      if (i + 1 >= argc) return failure("--key needs a value");
      const char* value = argv[++i];
      int32_t key = 0;
      if (!parseKey(value, key))
        return failure(std::string("bad key '") + value +
                       "': expected a decimal integer from -2147483648 to 2147483647");
      options.key = key;
    } else {
      // Reached only by arguments that are not filter options, since those were taken above.
      return failure(std::string("unknown argument '") + arg + "'");
    }
  }
  // The filters are parsed only after the loop, so an error in the viewer's own options is
  // reported before any filter error.
  try {
    cli::parse(filterApp, static_cast<int>(filterArgs.size()), filterArgs.data(), {}, false);
  } catch (const cli::UsageError& e) {
    return failure(e.what());
  }
  options.filter = filters.filter();
  return ParsedOptions{options, {}};
}

const char* usageText() { return kUsage; }

const char* versionText() { return kVersion; }

}  // namespace orvane
