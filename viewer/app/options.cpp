#include "app/options.h"

#include <cstring>
#include <string>
#include <utility>

#include "orvane/generation/key_text.h"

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
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      options.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      options.version = true;
    } else if (std::strcmp(arg, "--windowed") == 0 || std::strcmp(arg, "--fullscreen") == 0) {
      bool fullscreen = std::strcmp(arg, "--fullscreen") == 0;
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
      return failure(std::string("unknown argument '") + arg + "'");
    }
  }
  return ParsedOptions{options, {}};
}

const char* usageText() { return kUsage; }

const char* versionText() { return kVersion; }

}  // namespace orvane
