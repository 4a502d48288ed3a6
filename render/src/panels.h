// The text panel over the scene: the star's figures, or those of the selected orbit slot, one line
// per fixed raster position. The texts come from the report lines of the generation library, the
// same ones the console report prints.
#pragma once

#include "orvane/generation/star.h"
#include "orvane/render/text.h"

namespace orvane {

struct RasterPoint {
  double x = 0.0;
  double y = 0.0;
};

// Where line `line` (from 0) of a panel goes: x = -0.5 xScale, y = 0.35 yScale + line x lineStep,
// with 0.35 taken in single precision.
RasterPoint panelLinePosition(int line, double xScale, double yScale, double lineStep);

// Which panel a selection shows.
enum class PanelChoice { Star, Planet, None };

// 0 the star; 1..n the slot's record, where n is the smaller of the two satellite counts (and the
// records there are); anything else no panel at all.
PanelChoice choosePanel(const Star& star, int selectedPlanet);

// Draws the chosen panel with the current colour. Every line's raster position is set, blank
// lines included, so the others keep their places.
void drawInfoPanel(const Star& star, int selectedPlanet, const FontLists& fonts, double xScale,
                   double yScale, double lineStep);

// The first pixel column right of the panel drawn as the scene draws it (one unit before the
// viewer, line step -0.02) in a window `width` x `height`, when its first line reaches up into
// the top `topRows` rows; 0 when it does not, or there is no panel. What is drawn in the top
// right corner stays right of it.
int panelRightInTopRows(const Star& star, int selectedPlanet, const FontLists& fonts, int width,
                        int height, int topRows);

}  // namespace orvane
