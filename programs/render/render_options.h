// orvane-render's command line: which system, which view, what size, which file. Pure: no GL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/view_state.h"

namespace orvane {

struct RenderOptions {
  int32_t key = 0;
  std::string output;  // "orvane-KEY.png" unless given
  int width = 640;
  int height = 480;
  // As the viewer starts, changed by the view options the way the keys change it.
  ViewState view;
};

// The largest side asked for on the command line; the GL in use may allow less.
constexpr int kMaxPictureSide = 16384;

struct ParsedRenderOptions {
  std::optional<RenderOptions> options;  // set when there is a picture to render
  int exitCode = 0;                      // otherwise: 0 after --help / --version, 2 on bad usage
  std::string text;   // for stdout: the help or version text, ending with a newline
  std::string error;  // for stderr: one line naming the bad argument, without a newline
};

ParsedRenderOptions parseRenderOptions(int argc, const char* const* argv);

}  // namespace orvane
