// What every line of text drawn over a picture shares: the cell a character of the bitmap font
// takes, and the box under a label or a list. GL only.
#pragma once

#include <GL/gl.h>

namespace orvane {

constexpr double kCharWidth = 7.25;                // pixels, at least the monospace face's advance
constexpr GLubyte kBoxColour[] = {0, 0, 13, 199};  // RGBA: near black, 78% opaque

}  // namespace orvane
