// The viewer's entry point: roll the first system, print it, open the window, run the loop.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "main_loop.h"
#include "messages.h"
#include "app/options.h"
#include "app/status_channel.h"
#include "app/viewer_catalogue.h"
#include "viewer_window.h"
#include "orvane/assets/data_dir.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/options.h"
#include "orvane/generation/star.h"
#include "orvane/image/bmp_reader.h"
#include "platform/platform.h"

namespace orvane {
namespace {

// For tests only (ORVANE_WINDOW_LINE_MS in the environment): how long a told line stays in the
// window. A test that looks at no such line need not wait its whole time for a still picture.
unsigned windowLineMs() {
  const char* given = std::getenv("ORVANE_WINDOW_LINE_MS");
  if (given == nullptr) return StatusChannel::kWindowLineMs;
  char* end = nullptr;
  const unsigned long ms = std::strtoul(given, &end, 10);
  return end != given && *end == '\0' && ms <= StatusChannel::kWindowLineMs
             ? static_cast<unsigned>(ms)
             : StatusChannel::kWindowLineMs;
}

bool askFullscreen() {
  // Without a box the user cannot be asked; windowed keeps them out of a mode change.
  return showMessageBox(messages::kAskFullscreen) == BoxAnswer::Yes;
}

int run(const Options& options) {
  auto star = std::make_unique<Star>();
  // A sector starts on its hex 0101, whatever the filters: they pick the hexes N steps to.
  const bool filtered = options.filter.any() && !options.sector;
  if (options.sector) {
    star->regenerate(options.sector->first(), stdout);
    star->printReport(stdout);
    std::fflush(stdout);
  } else if (filtered) {
    // Shown, not printed, while the first system that passes is looked for.
    const int32_t start = options.key ? *options.key : static_cast<int32_t>(std::time(nullptr));
    star->regenerate(start, nullptr);
  } else {
    if (options.key) {
      star->regenerate(*options.key, stdout);
    } else {
      star->regenerate(stdout);
    }
    star->printReport(stdout);
    std::fflush(stdout);
  }

  StatusChannel status(programName(), platform::milliseconds, stderr, windowLineMs());
  std::string error;
  std::optional<platform::Session> session = platform::Session::start(error);
  if (!session) {
    status.say("cannot open a window: " + error);
    status.say(
        "the viewer needs a graphical display; check that DISPLAY (X11) or WAYLAND_DISPLAY "
        "names a running display server.");
    return kFailed;
  }

  const bool fullscreen = options.fullscreen ? *options.fullscreen : askFullscreen();
  // Ctrl+C while the question was up: do not open a window only to close it.
  if (platform::quitRequested()) return kDone;
  WindowSettings settings;
  settings.vsync = options.vsync;
  std::string programDir = realExecutableDir();
  if (programDir.empty()) programDir = platform::executableDir();
  const DataDirSearch data = searchDataDir(
      programDir, [](const std::string& path) { return readBitmap(path).reason; });
  // The window still opens and reports the failure in a box: a program started from a menu has
  // nobody reading stderr. Without a folder holding all six, it draws what the first folder there
  // is holds, a surface without its image untextured.
  if (!data.found) status.say(describeMissingData(data));
  if (const std::string passed = describePassedOver(data); !passed.empty()) status.say(passed);
  settings.dataDir = data.dir;
  settings.imageProblemsSaid = !data.found;
  ViewerWindow window(settings, status);

  StepSettings stepping;
  stepping.filter = options.filter;
  stepping.sector = options.sector;
  stepping.jobs = defaultJobs();
  // Opened by the loop, on the catalogue's own thread: a file another program holds never
  // keeps the window from opening.
  ViewerCatalogue catalogue(options.catalogueFile, !options.noCatalogue);
  MainLoop loop(*star, window, catalogue, status, stepping);
  if (!window.create(fullscreen)) return kFailed;
  if (filtered) loop.searchFirstFrom(star->key);
  const Status code = loop.run();
  window.destroy();
  return code;
}

}  // namespace
}  // namespace orvane

static int start(int argc, char** argv) {
  using namespace orvane;
  ParsedOptions parsed = parseOptions(argc, argv);
  // The synopsis only under an error, as orvane-roll does: the message already points at --help.
  if (!parsed.options) return usageError(programName(), parsed.error, synopsisText());
  if (parsed.options->help) return printToStdout(programName(), usageText());
  if (parsed.options->version) return printToStdout(programName(), versionLine(programName()));
  return run(*parsed.options);
}

int main(int argc, char** argv) {
  return orvane::runWithinMemory("orvane", [&] { return start(argc, argv); });
}
