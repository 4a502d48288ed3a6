// Labels beside the bodies (the T key): the star's class and description, each slot's number as
// End counts it and its type. Laid out from the projection picking uses, in window pixels, so
// the layout is tested without a context; drawn as pixel rectangles and bitmap text only. GL, no
// SDL.
#pragma once

#include <string>
#include <vector>

#include "orvane/controls/view_state.h"
#include "orvane/generation/star.h"
#include "orvane/render/text.h"

namespace orvane {

struct BodyLabel {
  int selection = 0;  // the body's selection number: 0 the star, k slot k
  std::string text;   // "G Yellow", "3 Gas Giant"
  bool selected = false;
  double anchorX = 0.0;  // the body's projected centre, pixels from the left edge
  double anchorY = 0.0;  // pixels from the top edge
  double depth = 0.0;    // 0 at the near plane, 1 at the far plane
  // The box around the text, in whole window pixels from the left and from the top.
  int boxLeft = 0;
  int boxTop = 0;
  int boxWidth = 0;
  int boxHeight = 0;
};

// The text of the label of body `selection` (0 the star, k slot k).
std::string labelText(const Star& star, int selection);

// The labels of every body the frame of `view` draws in a width x height window, in the order
// they are drawn: farthest first, the selected body's last, so the nearer and the selected one
// stay readable where labels overlap. Bodies behind the viewer or beyond the far plane get none.
std::vector<BodyLabel> layoutLabels(const Star& star, const ViewState& view, int width, int height);

// Draws the labels of the frame over whatever the frame holds, in the current viewport. Leaves
// every GL state as it found it.
void drawBodyLabels(const Star& star, const ViewState& view, const FontLists& fonts);

}  // namespace orvane
