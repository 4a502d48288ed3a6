// orvane-render: systems drawn to PNG files with the viewer's own drawing code, in one offscreen
// OpenGL context; no window, no display. Prints nothing on stdout but the picture of -o -, --help
// or --version: the pictures are the result, and messages and progress go to stderr.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "orvane/assets/data_dir.h"
#include "orvane/catalogue/catalogue.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/key_list.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/options.h"
#include "orvane/cli/progress_line.h"
#include "orvane/cli/signals.h"
#include "orvane/generation/star.h"
#include "orvane/image/bmp_reader.h"
#include "picture.h"
#include "render_options.h"

namespace {

using orvane::kBadUsage;
using orvane::kDone;
using orvane::kFailed;
using orvane::SignalCatcher;

constexpr char kProgram[] = "orvane-render";

int say(int status, const std::string& message) {
  if (status == kBadUsage) return orvane::usageError(kProgram, message);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// A folder opens for reading and then reads as nothing: it would render no picture and succeed.
bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The one self-updating line on stderr while a batch renders, only for a person watching it.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total), line_(total > 1) {}

  void update(std::size_t done, const std::string& file) {
    line_.show("%zu of %zu pictures, %s", done, total_, file.c_str());
  }
  // Takes the line away, before a message is printed to the same terminal and at the end.
  void clear() { line_.clear(); }

 private:
  std::size_t total_ = 0;
  orvane::ProgressLine line_;
};

// Every key of the command line: the --key values, or the lines of --keys. False after saying
// why (a bad line, an unreadable file), with the exit status in `status`.
bool gatherKeys(const orvane::RenderOptions& options, std::vector<int32_t>& keys, int& status) {
  keys = options.keys;
  if (options.keysFile.empty()) return true;
  std::ifstream file;
  if (options.keysFile != "-") {
    if (isFolder(options.keysFile)) {
      status = say(kBadUsage, "--keys '" + options.keysFile +
                                  "' is a folder; give a file of keys, one a line, or - for "
                                  "standard input");
      return false;
    }
    // Opening a FIFO waits for its writer, which Ctrl+C may end.
    file.open(options.keysFile);
    if (!file.is_open() && SignalCatcher::caught()) {
      status = SignalCatcher::status(kDone);
      return false;
    }
    if (!file.is_open()) {
      status = say(kBadUsage,
                   "--keys '" + options.keysFile + "' cannot be read: " + std::strerror(errno));
      return false;
    }
  }
  std::string error;
  const bool read = orvane::readKeyLines(options.keysFile == "-" ? std::cin : file, keys, error);
  // Ctrl+C while standard input is waiting ends the read early: that is no bad line.
  if (SignalCatcher::caught()) {
    status = SignalCatcher::status(kDone);
    return false;
  }
  if (!read) {
    status = say(kBadUsage, "--keys " + options.keysFile + ", " + error);
    return false;
  }
  if (std::string bad = orvane::checkPattern(options.output, keys.size()); !bad.empty()) {
    status = say(kBadUsage, bad);
    return false;
  }
  return true;
}

// The names the catalogue at `path` gives the map's hexes. False, with the reason, when it
// cannot be read; a file that is not there is a typo, not an empty catalogue.
bool readNames(const std::string& path, orvane::HexMap& map, std::string& reason) {
  if (!isFolder(path) && access(path.c_str(), F_OK) != 0) {
    reason = "--catalogue " + path + ": there is no such file";
    return false;
  }
  orvane::Catalogue catalogue;
  if (!catalogue.open(path, orvane::CatalogueAccess::Read, reason)) return false;
  const orvane::Sector& sector = map.sector();
  const int32_t last =
      sector.keyOf(orvane::Hex{sector.size().columns, sector.size().rows});
  std::map<int32_t, std::string> names;
  // In key order: the walk ends past the sector's last key.
  const bool read = catalogue.forEach(
      "",
      [&](const orvane::CatalogueEntry& entry) {
        if (entry.key > last) return false;
        if (entry.key >= sector.first() && !entry.name.empty()) names[entry.key] = entry.name;
        return true;
      },
      reason);
  if (!read) return false;
  map.setNames(names);
  return true;
}

}  // namespace

static int start(int argc, char** argv) {
  const orvane::ParsedRenderOptions parsed = orvane::parseRenderOptions(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode != kDone) return orvane::usageError(kProgram, parsed.error);
    return orvane::printToStdout(kProgram, parsed.text);
  }
  const orvane::RenderOptions& options = *parsed.options;
  // Ctrl+C is honoured between pictures and between a picture's steps; a write once begun is
  // finished (it is atomic), so no half file is ever left behind, unless it waits for a reader
  // (a FIFO, a pipe), which gives up.
  const SignalCatcher signals;

  std::vector<int32_t> keys;
  int status = kDone;
  if (options.mapSector) {
    keys = {options.mapSector->first()};
  } else if (!gatherKeys(options, keys, status)) {
    return status;
  }
  if (keys.empty() || SignalCatcher::caught()) return SignalCatcher::status(kDone);

  // The viewer's lookup, beside this program's real file, and its message when nothing is found.
  // A picture lacking a surface is no success: every image must decode, from one folder.
  const orvane::DataDirSearch data = orvane::searchDataDir(
      orvane::realExecutableDir(),
      [](const std::string& path) { return orvane::readBitmap(path).reason; });
  if (!data.found) return say(kFailed, orvane::describeMissingData(data));
  if (const std::string passed = orvane::describePassedOver(data); !passed.empty()) {
    say(kFailed, passed);
  }
  std::string error;
  std::vector<std::string> problems;
  std::optional<orvane::PictureRenderer> renderer =
      orvane::PictureRenderer::create(options.width, options.height, data.dir, error, problems);
  for (const std::string& problem : problems) say(kFailed, problem);
  if (!renderer) return say(kFailed, error);

  // Each picture is encoded and written on the writer's thread while the next one is drawn.
  // A signal also ends a wait for a reader that never comes (a FIFO, a pipe nobody empties).
  orvane::PictureWriter writer(&SignalCatcher::flag());
  Progress progress(keys.size());
  if (options.mapSector) {
    orvane::HexMap map(*options.mapSector, options.mapFilter);
    if (!options.mapCatalogue.empty()) {
      std::string reason;
      if (!readNames(options.mapCatalogue, map, reason)) return say(kFailed, reason);
    }
    orvane::PixelImage picture = renderer->drawMap(map);
    if (!SignalCatcher::caught()) writer.put(orvane::pictureFile(options.output, keys[0]), std::move(picture));
  }
  for (std::size_t i = 0; i < keys.size() && !options.mapSector && !SignalCatcher::caught(); ++i) {
    // A star keeps what a generation does not roll: each picture starts from a fresh one, as a
    // run for its key alone does.
    orvane::Star star;
    star.regenerate(keys[i], nullptr);
    orvane::PixelImage picture = renderer->draw(star, options.view);
    if (SignalCatcher::caught()) break;
    const std::string file = orvane::pictureFile(options.output, keys[i]);
    if (!writer.put(file, std::move(picture))) break;
    progress.update(i + 1, file);
  }
  // After Ctrl+C only the write under way is finished; the writer drops a waiting picture.
  if (SignalCatcher::caught()) return SignalCatcher::status(kDone);
  const std::optional<orvane::PictureWriter::Failure> failed = writer.finish();
  progress.clear();
  // A write given up on a signal is no failure of its own.
  if (failed && SignalCatcher::caught()) return SignalCatcher::status(kDone);
  if (failed && failed->status == orvane::PngWrite::Terminal) {
    return say(kBadUsage, "-o -: " + failed->reason);
  }
  if (failed) return say(kFailed, "cannot write " + failed->file + ": " + failed->reason);
  // Every picture is in place: a signal that came after that turns no success into a failure.
  return kDone;
}

int main(int argc, char** argv) {
  return orvane::runWithinMemory("orvane-render", [&] { return start(argc, argv); });
}
