// orvane-render's command line: which systems, which view, what size, which files. Pure: no GL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvane/controls/view_state.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// The text in an output pattern that stands for each picture's key.
constexpr char kKeyField[] = "{key}";

struct RenderOptions {
  std::vector<int32_t> keys;  // each --key, in order
  std::string keysFile;       // --keys: a file of keys, "-" for standard input; empty if not given
  std::string output = "orvane-{key}.png";  // the files' pattern, kKeyField replaced by the key
  int width = 640;
  int height = 480;
  // As the viewer starts, changed by the view options the way the keys change it.
  ViewState view;
  // --map: the map of this sector, greyed by `mapFilter`, in place of systems.
  std::optional<Sector> mapSector;
  Filter mapFilter;
  std::string mapCatalogue;  // --catalogue: the names of the map's hexes; empty: no names
};

// The largest side asked for on the command line; the GL in use may allow less.
constexpr int kMaxPictureSide = 16384;

struct ParsedRenderOptions {
  std::optional<RenderOptions> options;  // set when there are pictures to render
  int exitCode = 0;                      // otherwise: 0 after --help / --version, 2 on bad usage
  std::string text;   // for stdout: the help or version text, ending with a newline
  std::string error;  // for stderr: one line naming the bad argument, without a newline
};

ParsedRenderOptions parseRenderOptions(int argc, const char* const* argv);

// The file of `key`'s picture: `pattern` with every kKeyField replaced by the key.
std::string pictureFile(const std::string& pattern, int32_t key);

// Empty when `pattern` can take `keyCount` pictures (one, or a file name per key); otherwise the
// line that says why, naming --output.
std::string checkPattern(const std::string& pattern, std::size_t keyCount);

}  // namespace orvane
