// orvane-render: systems drawn to PNG files with the viewer's own drawing code, in one offscreen
// OpenGL context; no window, no display. Prints nothing on stdout unless asked for --help or
// --version: the pictures are the result, and messages and progress go to stderr.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "assets/data_dir.h"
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

int say(int status, const std::string& message) {
  std::fprintf(stderr, "orvane-render: %s\n", message.c_str());
  return status;
}

// The one self-updating line on stderr while a batch renders, only for a person watching it.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total), enabled_(total > 1 && isatty(2) == 1) {}
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void update(std::size_t done, const std::string& file) {
    if (!enabled_) return;
    std::fprintf(stderr, "\r%zu of %zu pictures, %s\033[K", done, total_, file.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  // Takes the line away, before a message is printed to the same terminal and at the end.
  void clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }

 private:
  std::size_t total_ = 0;
  bool enabled_ = false;
  bool shown_ = false;
};

// Every key of the command line: the --key values, or the lines of --keys. False after saying
// why (a bad line, an unreadable file), with the exit status in `status`.
bool gatherKeys(const orvane::RenderOptions& options, std::vector<int32_t>& keys, int& status) {
  keys = options.keys;
  if (options.keysFile.empty()) return true;
  const std::string source = "--keys " + options.keysFile;
  std::ifstream file;
  if (options.keysFile != "-") {
    file.open(options.keysFile);
    if (!file.is_open()) {
      status =
          say(kExitUsage, source + ": cannot read it: " + std::strerror(errno) + " (see --help)");
      return false;
    }
  }
  std::string error;
  if (!orvane::readKeyLines(options.keysFile == "-" ? std::cin : file, keys, error)) {
    status = say(kExitUsage, source + ": " + error);
    return false;
  }
  if (std::string bad = orvane::checkPattern(options.output, keys.size()); !bad.empty()) {
    status = say(kExitUsage, bad + " (see --help)");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const orvane::ParsedRenderOptions parsed = orvane::parseRenderOptions(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode != kExitOk) return say(parsed.exitCode, parsed.error);
    std::fputs(parsed.text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  const orvane::RenderOptions& options = *parsed.options;
  // Ctrl+C is honoured between pictures and between a picture's steps; a write once begun is
  // finished (it is atomic), so no half file is ever left behind.
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);

  std::vector<int32_t> keys;
  int status = kExitOk;
  if (!gatherKeys(options, keys, status)) return status;
  if (keys.empty()) return kExitOk;
  if (interrupted) return kExitInterrupted;

  // The viewer's lookup, beside this program's real file, and its message when nothing is found.
  const orvane::DataDirSearch data = orvane::searchDataDir(orvane::realExecutableDir());
  if (!data.found) say(kExitFailure, orvane::describeMissingData(data));
  std::string error;
  std::optional<orvane::PictureRenderer> renderer =
      orvane::PictureRenderer::create(options.width, options.height, data.dir, error);
  if (!renderer) return say(kExitFailure, error);

  Progress progress(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (interrupted) return kExitInterrupted;
    // A star keeps what a generation does not roll: each picture starts from a fresh one, as a
    // run for its key alone does.
    orvane::Star star;
    star.regenerate(keys[i], nullptr);
    const orvane::PixelImage picture = renderer->draw(star, options.view);
    if (interrupted) return kExitInterrupted;
    const std::string file = orvane::pictureFile(options.output, keys[i]);
    if (!orvane::writePicture(file, picture, error)) {
      progress.clear();
      return say(kExitFailure, "cannot write " + file + ": " + error);
    }
    progress.update(i + 1, file);
  }
  return interrupted ? kExitInterrupted : kExitOk;
}
