// Drawing the bottom lines of orvane/render/window_text.h. GL only, no SDL.
#pragma once

#include "orvane/render/text.h"
#include "orvane/render/window_text.h"

namespace orvane {

// Draws `text` on a dark strip along the bottom of the current viewport, over whatever the frame
// holds. Nothing at all when the text is empty. Leaves every GL state as it found it.
void drawWindowText(const WindowText& text, const FontLists& fonts);

}  // namespace orvane
