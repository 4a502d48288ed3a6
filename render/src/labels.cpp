// Labels are pixel rectangles and bitmap text, never geometry: after any geometry Mesa draws the
// next frame's first text in other colours (see help_overlay.cpp), and the picture with the
// labels off must be the picture that never had them.
#include "labels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "orvane/generation/report.h"
#include "orvane/render/picking.h"
#include "orvane/render/text.h"
#include "pixel_scope.h"
#include "text_cell.h"

namespace orvane {
namespace {

constexpr int kPaddingX = 3;       // pixels left and right of the text, inside the box
constexpr int kBoxHeight = 16;     // pixels: the 12-pixel em with room for descenders
constexpr int kBaselineAbove = 4;  // pixels from the box's bottom to the text's baseline
// The box starts this far right of the body's edge (left, near the window's right edge), but never
// farther than kMaxGap from its centre: a large star's label stays near the body it names.
constexpr int kGap = 6;
constexpr double kMaxGap = 40.0;
constexpr GLubyte kSelectedBoxColour[] = {96, 0, 96, 224};  // the selection marker's magenta, dark
constexpr GLfloat kTextColour[] = {1.0f, 1.0f, 1.0f};
constexpr GLfloat kSelectedTextColour[] = {1.0f, 0.9f, 0.3f};

// A filled rectangle of one colour, blended; (x, y) its bottom-left corner, y from the bottom.
// Like the text, it is clipped at the window's edge rather than dropped when it starts outside.
void fillRect(int x, int y, int width, int height, const GLubyte* rgba) {
  if (width <= 0 || height <= 0) return;
  setTextPosition(x, y);
  glPixelZoom(static_cast<GLfloat>(width), static_cast<GLfloat>(height));
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

std::string labelText(const Star& star, int selection) {
  if (selection == 0) return std::string(1, star.starClass) + " " + star.description;
  std::string text = std::to_string(selection);
  if (selection > 0 && static_cast<size_t>(selection) <= star.planets.size()) {
    const char* type =
        satelliteTypeText(star.planets[static_cast<size_t>(selection - 1)].satelliteType);
    if (type != nullptr) text += std::string(" ") + type;
  }
  return text;
}

std::vector<BodyLabel> layoutLabels(const Star& star, const ViewState& view, int width,
                                    int height) {
  std::vector<BodyLabel> labels;
  if (width <= 0 || height <= 0) return labels;
  for (const PlacedBody& body : placeBodies(star, view)) {
    const WindowPoint centre = projectToWindow(body.x, body.y, body.z, width, height);
    if (body.z >= 0.0 || centre.depth < 0.0 || centre.depth > 1.0) continue;
    // The sphere's apparent radius: how far its top edge lands from its centre.
    const WindowPoint top = projectToWindow(body.x, body.y + body.radius, body.z, width, height);
    const double radius = std::fabs(centre.y - top.y);

    BodyLabel label;
    label.selection = body.selection;
    label.text = labelText(star, body.selection);
    label.selected = body.selection == view.selectedPlanet;
    label.anchorX = centre.x;
    label.anchorY = centre.y;
    label.depth = centre.depth;
    label.boxWidth = static_cast<int>(std::ceil(label.text.size() * kCharWidth)) + 2 * kPaddingX;
    label.boxHeight = kBoxHeight;
    const double gap = std::min(radius, kMaxGap);
    label.boxLeft = static_cast<int>(std::floor(centre.x + gap)) + kGap;
    // A body in the window near its right edge gets its label on its left, where it can be read,
    // rather than one cut off by the edge. In a window too narrow for either side it stays on the
    // right, and so does the label of a body beyond the edge, which must not show in the window.
    const int leftSide = static_cast<int>(std::ceil(centre.x - gap)) - kGap - label.boxWidth;
    if (centre.x < width && label.boxLeft + label.boxWidth > width && leftSide >= 0) {
      label.boxLeft = leftSide;
    }
    label.boxTop = static_cast<int>(std::floor(centre.y)) - kBoxHeight / 2;
    labels.push_back(label);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const BodyLabel& a, const BodyLabel& b) {
    if (a.selected != b.selected) return b.selected;
    return a.depth > b.depth;
  });
  return labels;
}

void drawBodyLabels(const Star& star, const ViewState& view, const FontLists& fonts) {
  const auto [width, height] = viewportSize();
  const std::vector<BodyLabel> labels = layoutLabels(star, view, width, height);
  if (labels.empty()) return;

  const WindowPixelScope pixels(width, height);

  for (const BodyLabel& label : labels) {
    const GLubyte* box = label.selected ? kSelectedBoxColour : kBoxColour;
    const GLfloat* text = label.selected ? kSelectedTextColour : kTextColour;
    const GLubyte marker[] = {static_cast<GLubyte>(text[0] * 255.0f),
                              static_cast<GLubyte>(text[1] * 255.0f),
                              static_cast<GLubyte>(text[2] * 255.0f), 255};
    // GL counts rows from the bottom; the layout from the top.
    const int boxBottom = height - (label.boxTop + label.boxHeight);
    glEnable(GL_BLEND);
    fillRect(label.boxLeft, boxBottom, label.boxWidth, label.boxHeight, box);
    // A dot on the centre, in a dark rim: which body the label names where several are close.
    const int cx = static_cast<int>(std::floor(label.anchorX));
    const int cy = height - 1 - static_cast<int>(std::floor(label.anchorY));
    fillRect(cx - 2, cy - 2, 5, 5, box);
    glDisable(GL_BLEND);
    fillRect(cx - 1, cy - 1, 3, 3, marker);
    glPixelZoom(1.0f, 1.0f);
    // The raster colour is taken when the position is set.
    glColor3fv(text);
    setTextPosition(label.boxLeft + kPaddingX, boxBottom + kBaselineAbove);
    fonts.printText("%s", label.text.c_str());
  }
}

}  // namespace orvane
