// The help overlay: every key and mouse action, listed on a dark translucent box over the middle
// of the frame, in the panel font; the lines come from the key table (orvane/controls/bindings.h).
// GL only, no SDL.
#pragma once

#include <vector>

#include "orvane/controls/bindings.h"
#include "orvane/render/text.h"

namespace orvane {

// Draws the overlay over whatever the frame holds, in window pixels of the current viewport.
// Leaves every GL state (matrices, enables, colour, raster position, bindings) as it found it, so
// the frames after it are drawn exactly as if it had never been.
void drawHelpOverlay(const FontLists& fonts);
// The same box with another title and other lines (the sector map's keys, say); `note`, when
// given, takes the blank line under the title.
void drawHelpOverlay(const FontLists& fonts, const char* title, const std::vector<HelpLine>& rows,
                     const char* note = nullptr);

}  // namespace orvane
