#include "help_overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "orvane/controls/bindings.h"
#include "pixel_scope.h"
#include "text_cell.h"

namespace orvane {

namespace {

constexpr int kLineHeight = 15;   // pixels; the font's em is 12
constexpr int kInputColumn = 14;  // characters before the second column
constexpr int kPadding = 12;      // pixels around the text, inside the box
constexpr char kTitle[] = "Keys and mouse (H closes)";
// Under the title, where a blank line kept the rows apart: what the window shows besides.
constexpr char kWindowNote[] = "Messages show along the bottom; top right: hex, name, key";

const std::vector<HelpLine>& lines() {
  static const std::vector<HelpLine> kLines = helpLines();
  return kLines;
}

int longestLine(const char* title, const char* note, const std::vector<HelpLine>& rows) {
  std::size_t longest = std::max(std::strlen(title), note ? std::strlen(note) : 0);
  for (const HelpLine& row : rows) {
    const std::size_t length = kInputColumn + std::strlen(row.does);
    if (length > longest) longest = length;
  }
  return static_cast<int>(longest);
}

}  // namespace

void drawHelpOverlay(const FontLists& fonts) {
  drawHelpOverlay(fonts, kTitle, lines(), kWindowNote);
}

void drawHelpOverlay(const FontLists& fonts, const char* title, const std::vector<HelpLine>& rows,
                     const char* note) {
  const auto [width, height] = viewportSize();
  if (width <= 0 || height <= 0) return;

  const WindowPixelScope pixels(width, height);
  glEnable(GL_BLEND);

  // Title, the note (or a blank line), then the rows.
  const int lineCount = static_cast<int>(rows.size()) + 2;
  const int boxWidth = static_cast<int>(longestLine(title, note, rows) * kCharWidth) + 2 * kPadding;
  const int boxHeight = lineCount * kLineHeight + 2 * kPadding;
  // Centred, but never starting off the window's left or top edge: the text's raster positions
  // must stay inside the viewport or GL drops the whole line.
  int left = (width - boxWidth) / 2;
  if (left < 0) left = 0;
  int top = (height + boxHeight) / 2;
  if (top > height) top = height;

  // One pixel zoomed to the box, not a quad: after any geometry, Mesa draws the next frame's
  // first text in other colours even with every queryable state restored, so the picture would
  // not come back exactly with the help off. Pixel rectangles, like the text, leave no trace.
  // A raster position below the viewport would drop the box: a small window gets a shorter one.
  const int bottom = top - boxHeight < 0 ? 0 : top - boxHeight;
  glRasterPos2i(left, bottom);
  glPixelZoom(static_cast<GLfloat>(boxWidth), static_cast<GLfloat>(top - bottom));
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kBoxColour);

  glDisable(GL_BLEND);
  const int textLeft = left + kPadding;
  // Baseline of the first line: one line height below the top padding, less the descent.
  int baseline = top - kPadding - kLineHeight + 3;
  glColor3f(1.0f, 0.85f, 0.3f);
  glRasterPos2i(textLeft, baseline);
  fonts.printText("%s", title);
  baseline -= kLineHeight;
  if (note != nullptr) {
    glColor3f(0.75f, 0.95f, 0.75f);
    glRasterPos2i(textLeft, baseline);
    fonts.printText("%s", note);
  }
  baseline -= kLineHeight;
  for (const HelpLine& row : rows) {
    if (baseline < 0) break;
    glColor3f(0.55f, 0.85f, 1.0f);
    glRasterPos2i(textLeft, baseline);
    fonts.printText("%s", row.input);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2d(textLeft + kInputColumn * kCharWidth, baseline);
    fonts.printText("%s", row.does);
    baseline -= kLineHeight;
  }
}

}  // namespace orvane
