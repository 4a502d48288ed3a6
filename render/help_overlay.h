// The help overlay: every key and mouse action, listed on a dark translucent box over the middle
// of the frame, in the panel font. GL only, no SDL.
#pragma once

#include <array>

#include "render/text.h"

namespace orvane {

struct HelpRow {
  const char* input;  // the key or mouse action
  const char* does;
};

// In the order the overlay lists them.
extern const std::array<HelpRow, 23> kHelpRows;

// Draws the overlay over whatever the frame holds, in window pixels of the current viewport.
// Leaves every GL state (matrices, enables, colour, raster position, bindings) as it found it, so
// the frames after it are drawn exactly as if it had never been.
void drawHelpOverlay(const FontLists& fonts);

}  // namespace orvane
