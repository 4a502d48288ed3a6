// Drawing the bottom lines of orvane/render/window_text.h. GL only, no SDL.
#pragma once

#include "orvane/render/text.h"
#include "orvane/render/window_text.h"

namespace orvane {

// The rows at the top of the window the corner line's box takes.
constexpr int kWindowCornerRows = 21;

// Draws `text` on a dark strip along the bottom of the current viewport, and its corner line on a
// box in the top right corner, never left of pixel column `cornerLeftmost`, over whatever the
// frame holds. Nothing at all when the text is empty. Leaves every GL state as it found it.
void drawWindowText(const WindowText& text, const FontLists& fonts, int cornerLeftmost = 0);

}  // namespace orvane
