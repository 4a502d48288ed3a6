// The viewer's options, read by the command-line module all three programs share.
#include "app/options.h"

#include <string>
#include <utility>

#include "orvane/cli/command_line.h"

namespace orvane {
namespace {

constexpr char kUsage[] =
    "Usage: orvane [--windowed | --fullscreen] [--no-vsync] [--key KEY]\n"
    "Rolls a star system, prints its dice and report, and shows it in a window.\n"
    "  --windowed    open in a 640x480 window without asking\n"
    "  --fullscreen  open full screen without asking\n"
    "  --no-vsync    draw frames as fast as possible instead of at the display's rate\n"
    "  --key KEY     roll the first system from KEY instead of the clock\n"
    "                (a decimal integer from -2147483648 to 2147483647)\n"
    "  --help        print this help and exit\n"
    "  --version     print the program's name and version and exit\n";

constexpr char kVersion[] = "orvane " ORVANE_VERSION "\n";

ParsedOptions failure(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
  Options options;
  CLI::App app{"orvane"};
  app.set_help_flag();
  bool windowed = false, fullscreen = false, noVsync = false;
  int32_t key = 0;
  app.add_flag("--help", options.help);
  app.add_flag("--version", options.version);
  CLI::Option* windowedOption = app.add_flag("--windowed", windowed);
  app.add_flag("--fullscreen", fullscreen)->excludes(windowedOption);
  app.add_flag("--no-vsync", noVsync);
  CLI::Option* keyOption = cli::addKeyOption(app, "--key", key);
  try {
    cli::parse(
        app, argc, argv,
        {{"--windowed", "--fullscreen", "--windowed and --fullscreen cannot be used together"}},
        /*positionalsAllowed=*/false);
  } catch (const cli::UsageError& e) {
    return failure(e.what());
  }
  if (windowed || fullscreen) options.fullscreen = fullscreen;
  options.vsync = !noVsync;
  if (keyOption->count() > 0) options.key = key;
  return ParsedOptions{options, {}};
}

const char* usageText() { return kUsage; }

const char* versionText() { return kVersion; }

}  // namespace orvane
