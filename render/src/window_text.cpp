// The message and name editor lines along the bottom of the frame, and the corner line at its top
// right: laid out for the bitmap font, drawn on dark strips as the help overlay draws its box,
// leaving no GL state behind.
#include "orvane/render/window_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "orvane/text/utf8.h"
#include "orvane/text/words.h"
#include "pixel_scope.h"
#include "text_cell.h"
#include "window_text_draw.h"

namespace orvane {
namespace {

constexpr int kLineHeight = 15;                      // pixels; the font's em is 12
constexpr int kPadding = 6;                          // pixels around the text, inside the strip
constexpr GLubyte kStripColour[] = {0, 0, 13, 235};  // RGBA: near black, 92% opaque

enum class Role { Message, Prompt, Field };

constexpr GLubyte kCornerColour[] = {0, 0, 13, 190};  // lighter: it stays up for long
constexpr int kLongestLine = 255;                     // characters: no window is wider

struct Line {
  std::u32string text;  // one column per code point
  Role role = Role::Message;
};

// Code points that draw nothing (control characters, a '\n' already acted on) take no column.
std::u32string drawable(std::string_view text) {
  std::u32string out;
  for (const char32_t c : text::codePoints(text)) {
    if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) out += c;
  }
  return out;
}

// Whole words to a line where they fit; a word longer than a line is cut.
void wrapParagraph(const std::u32string& text, std::size_t columns, Role role,
                   std::vector<Line>& lines) {
  text::Wrapping wrapping;
  wrapping.width = columns;
  wrapping.cutLongWords = true;
  for (std::u32string& line : text::wrapWords(text, wrapping))
    lines.push_back({std::move(line), role});
}

void wrap(const std::string& text, std::size_t columns, Role role, std::vector<Line>& lines) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    wrapParagraph(drawable(std::string_view(text).substr(at, end - at)), columns, role, lines);
    at = end + 1;
  }
}

std::size_t clampColumns(int columnsWide) {
  return columnsWide < 1              ? 1
         : columnsWide > kLongestLine ? kLongestLine
                                      : static_cast<std::size_t>(columnsWide);
}

// The end of `text` in `columns`, after a '<' that says it goes on to the left.
std::u32string endOf(std::u32string text, std::size_t columns) {
  if (text.size() > columns) text = U"<" + text.substr(text.size() - columns + 1);
  return text;
}

std::vector<Line> layout(const WindowText& text, int columnsWide) {
  const std::size_t columns = clampColumns(columnsWide);
  std::vector<Line> lines;
  wrap(text.message, columns, Role::Message, lines);
  if (text.prompt.empty()) return lines;
  wrap(text.prompt, columns, Role::Prompt, lines);
  // The end is where the typing is.
  lines.push_back({endOf(drawable(text.field) + U"_", columns), Role::Field});
  return lines;
}

void setColour(Role role) {
  switch (role) {
    case Role::Message:
      glColor3f(1.0f, 0.85f, 0.3f);
      break;
    case Role::Prompt:
      glColor3f(0.55f, 0.85f, 1.0f);
      break;
    case Role::Field:
      glColor3f(1.0f, 1.0f, 1.0f);
      break;
  }
}

// A pixel zoomed to the box, as the help overlay draws its box: geometry would change how Mesa
// draws the next frame's first text.
void drawBox(int left, int bottom, int width, int height, const GLubyte* colour) {
  glEnable(GL_BLEND);
  glRasterPos2i(left, bottom);
  glPixelZoom(static_cast<GLfloat>(width), static_cast<GLfloat>(height));
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
  glPixelZoom(1.0f, 1.0f);
  glDisable(GL_BLEND);
}

void drawBottomLines(const WindowText& text, const FontLists& fonts, int width, int height) {
  const std::vector<Line> lines =
      layout(text, static_cast<int>((width - 2 * kPadding) / kCharWidth));
  if (lines.empty()) return;
  int stripHeight = static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding;
  if (stripHeight > height) stripHeight = height;
  drawBox(0, 0, width, stripHeight, kStripColour);

  // Baseline of the top line: one line height below the strip's top padding, less the descent.
  int baseline = stripHeight - kPadding - kLineHeight + 3;
  for (const Line& line : lines) {
    if (baseline >= 0) {
      setColour(line.role);
      glRasterPos2i(kPadding, baseline);
      fonts.drawUtf8(text::utf8Of(line.text));
    }
    baseline -= kLineHeight;
  }
}

// Right-aligned in the top right corner, on a box just its size, never left of `leftmost`.
void drawCorner(const std::string& corner, const FontLists& fonts, int width, int height,
                int leftmost) {
  const int room = width - std::max(0, leftmost) - 2 * kPadding;
  if (corner.empty() || room < kCharWidth || height < kWindowCornerRows) return;
  std::string line = cornerTextLine(corner, static_cast<int>(room / kCharWidth));
  // The font's own advances, which a character from another face may not share.
  while (!line.empty() && fonts.utf8Width(line) > room) {
    const std::size_t count = text::codePoints(line).size();
    line = count > 2 ? cornerTextLine(line, static_cast<int>(count) - 1) : std::string();
  }
  if (line.empty()) return;
  const int textWidth = static_cast<int>(fonts.utf8Width(line) + 0.5);
  const int boxWidth = textWidth + 2 * kPadding;
  const int boxHeight = kWindowCornerRows;
  drawBox(width - boxWidth, height - boxHeight, boxWidth, boxHeight, kCornerColour);
  glColor3f(0.75f, 0.95f, 0.75f);
  glRasterPos2i(width - kPadding - textWidth, height - kPadding / 2 - kLineHeight + 3);
  fonts.drawUtf8(line);
}

}  // namespace

std::vector<std::string> windowTextLines(const WindowText& text, int columns) {
  std::vector<std::string> lines;
  for (const Line& line : layout(text, columns)) lines.push_back(text::utf8Of(line.text));
  return lines;
}

std::string cornerTextLine(const std::string& corner, int columns) {
  return text::utf8Of(endOf(drawable(corner), clampColumns(columns)));
}

void drawWindowText(const WindowText& text, const FontLists& fonts, int cornerLeftmost) {
  if (text.empty()) return;
  const auto [width, height] = viewportSize();
  if (width <= 0 || height <= 0) return;
  const WindowPixelScope pixels(width, height);
  drawBottomLines(text, fonts, width, height);
  drawCorner(text.corner, fonts, width, height, cornerLeftmost);
}

}  // namespace orvane
