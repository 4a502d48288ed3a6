// orvane-render: a key's system drawn to a PNG file with the viewer's own drawing code, in an
// offscreen OpenGL context; no window, no display. Prints nothing on stdout unless asked for
// --help or --version: the picture is the result, and messages go to stderr.
#include <csignal>
#include <cstdio>
#include <string>

#include "assets/data_dir.h"
#include "image/png_file.h"
#include "orvane/generation/star.h"
#include "picture.h"
#include "render_options.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

volatile std::sig_atomic_t interrupted = 0;
extern "C" void onInterrupt(int) { interrupted = 1; }

int fail(const std::string& message) {
  std::fprintf(stderr, "orvane-render: %s\n", message.c_str());
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const orvane::ParsedRenderOptions parsed = orvane::parseRenderOptions(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode != kExitOk) {
      std::fprintf(stderr, "orvane-render: %s\n", parsed.error.c_str());
      return parsed.exitCode;
    }
    std::fputs(parsed.text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  const orvane::RenderOptions& options = *parsed.options;
  // Rendering is short; Ctrl+C is honoured between its steps, and a write once begun is finished
  // (it is atomic), so no half file is ever left behind.
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);

  orvane::Star star;
  star.regenerate(options.key, nullptr);
  // The viewer's lookup, beside this program's real file, and its message when nothing is found.
  const orvane::DataDirSearch data = orvane::searchDataDir(orvane::realExecutableDir());
  if (!data.found) {
    std::fprintf(stderr, "orvane-render: %s\n", orvane::describeMissingData(data).c_str());
  }
  std::string error;
  const std::optional<orvane::PixelImage> picture =
      orvane::renderPicture(star, options.view, options.width, options.height, data.dir, error);
  if (!picture) return fail(error);
  if (interrupted) return kExitInterrupted;

  const orvane::PngWrite written =
      orvane::writePngFile(options.output, *picture, /*replaceExisting=*/true, &error);
  if (written == orvane::PngWrite::Terminal) {
    std::fprintf(stderr, "orvane-render: -o -: %s\n", error.c_str());
    return kExitUsage;
  }
  if (written != orvane::PngWrite::Written) {
    return fail("cannot write " + options.output + ": " + error);
  }
  return interrupted ? kExitInterrupted : kExitOk;
}
