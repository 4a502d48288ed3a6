// The panel draws the report lines that generation formats, so screen and console cannot drift.
#include "panels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "orvane/generation/report.h"
#include "orvane/render/projection.h"

namespace orvane {
namespace {

// The star panel keeps one more line position below its last text, set but left empty.
constexpr int kStarPanelPositions = 14;

// Sets the raster position of every one of `positions` lines but prints only lines that exist and
// are non-empty, so a count above lines.size(), as the star panel's 14, leaves trailing positions
// set and blank.
template <class Lines>
void drawLines(const Lines& lines, int positions, const FontLists& fonts, double xScale,
               double yScale, double lineStep) {
  for (int line = 0; line < positions; ++line) {
    const RasterPoint at = panelLinePosition(line, xScale, yScale, lineStep);
    setTextPosition(at.x, at.y);
    if (line < static_cast<int>(lines.size()) && !lines[static_cast<size_t>(line)].empty()) {
      fonts.printText("%s", lines[static_cast<size_t>(line)].c_str());
    }
  }
}

}  // namespace

RasterPoint panelLinePosition(int line, double xScale, double yScale, double lineStep) {
  return {-0.5 * xScale, static_cast<double>(0.35f) * yScale + line * lineStep};
}

PanelChoice choosePanel(const Star& star, int selectedPlanet) {
  if (selectedPlanet == 0) return PanelChoice::Star;
  if (selectedPlanet < 0) return PanelChoice::None;
  // A selection past the shown slots gets no panel, which keeps the index below within the
  // records.
  if (selectedPlanet > shownSlots(star)) return PanelChoice::None;
  return PanelChoice::Planet;
}

void drawInfoPanel(const Star& star, int selectedPlanet, const FontLists& fonts, double xScale,
                   double yScale, double lineStep) {
  switch (choosePanel(star, selectedPlanet)) {
    case PanelChoice::Star:
      drawLines(starPanelLines(star), kStarPanelPositions, fonts, xScale, yScale, lineStep);
      break;
    case PanelChoice::Planet: {
      // choosePanel has bounded selectedPlanet to 1..shownSlots, so selectedPlanet - 1 indexes the
      // slot's record.
      const auto lines = planetPanelLines(star.planets[static_cast<size_t>(selectedPlanet - 1)]);
      drawLines(lines, static_cast<int>(lines.size()), fonts, xScale, yScale, lineStep);
      break;
    }
    case PanelChoice::None:
      break;
  }
}

int panelRightInTopRows(const Star& star, int selectedPlanet, const FontLists& fonts, int width,
                        int height, int topRows) {
  double longest = 0.0;
  switch (choosePanel(star, selectedPlanet)) {
    case PanelChoice::Star:
      for (const std::string& line : starPanelLines(star)) {
        longest = std::max(longest, fonts.utf8Width(line));
      }
      break;
    case PanelChoice::Planet:
      for (const std::string& line :
           planetPanelLines(star.planets[static_cast<size_t>(selectedPlanet - 1)])) {
        longest = std::max(longest, fonts.utf8Width(line));
      }
      break;
    case PanelChoice::None:
      return 0;
  }
  // Widths come from utf8Width over the same report lines the panel draws, so the measure follows
  // the text.
  const Perspective p = perspectiveFor(width, height);
  // One unit before the eye, the view's half height and half width in scene units.
  const double halfHeight = std::tan(p.fovY * M_PI / 360.0);
  const double halfWidth = halfHeight * p.aspect;
  const RasterPoint first = panelLinePosition(0, 1.0, 1.0, -0.02);
  // Maps the first line's scene y to pixels from the bottom: height 600, y 0.35, halfHeight 0.5
  // gives 300 x 1.7 = 510.
  const double baseline = 0.5 * height * (1.0 + first.y / halfHeight);
  constexpr double kAscent = 12.0;  // the em: no glyph of the panel reaches higher
  // Rows counted from the bottom: with topRows 100, the panel reaches them when 510 + 12 is at
  // least 500.
  if (baseline + kAscent < height - topRows) return 0;
  const double left = 0.5 * width * (1.0 + first.x / halfWidth);
  // One past the longest line's last pixel column.
  return static_cast<int>(std::ceil(left + longest)) + 1;
}

}  // namespace orvane
