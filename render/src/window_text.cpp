// The message and name editor lines along the bottom of the frame: laid out for the bitmap font,
// drawn on a dark strip as the help overlay draws its box, leaving no GL state behind.
#include "orvane/render/window_text.h"

#include <GL/gl.h>

#include <string_view>
#include <utility>

#include "orvane/text/utf8.h"
#include "orvane/text/words.h"
#include "pixel_scope.h"
#include "window_text_draw.h"

namespace orvane {
namespace {

constexpr int kLineHeight = 15;                      // pixels; the font's em is 12
constexpr double kCharWidth = 7.25;                  // pixels, at least the face's advance
constexpr int kPadding = 6;                          // pixels around the text, inside the strip
constexpr GLubyte kStripColour[] = {0, 0, 13, 235};  // RGBA: near black, 92% opaque

enum class Role { Message, Prompt, Field };

struct Line {
  std::string text;
  Role role = Role::Message;
};

// One character of the font for each UTF-8 character: the font has printable ASCII only.
std::string printable(std::string_view text) {
  std::string out;
  for (const text::Utf8Character& c : text::utf8Characters(text, text::Malformed::JoinsPrevious)) {
    out += c.codePoint >= 0x20 && c.codePoint < 0x7F ? static_cast<char>(c.codePoint) : '?';
  }
  return out;
}

// Whole words to a line where they fit; a word longer than a line is cut.
void wrap(const std::string& text, std::size_t columns, Role role, std::vector<Line>& lines) {
  text::Wrapping wrapping;
  wrapping.width = columns;
  wrapping.cutLongWords = true;
  for (std::string& line : text::wrapWords(text, wrapping))
    lines.push_back({std::move(line), role});
}

std::vector<Line> layout(const WindowText& text, int columnsWide) {
  // FontLists::printText draws at most 255 characters at a time.
  const std::size_t columns =
      columnsWide < 1 ? 1 : columnsWide > 255 ? 255 : static_cast<std::size_t>(columnsWide);
  std::vector<Line> lines;
  wrap(printable(text.message), columns, Role::Message, lines);
  if (text.prompt.empty()) return lines;
  wrap(printable(text.prompt), columns, Role::Prompt, lines);
  std::string field = printable(text.field) + "_";
  // The end is where the typing is; a '<' says the name goes on to the left.
  if (field.size() > columns) field = "<" + field.substr(field.size() - columns + 1);
  lines.push_back({field, Role::Field});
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

}  // namespace

std::vector<std::string> windowTextLines(const WindowText& text, int columns) {
  std::vector<std::string> lines;
  for (const Line& line : layout(text, columns)) lines.push_back(line.text);
  return lines;
}

void drawWindowText(const WindowText& text, const FontLists& fonts) {
  if (text.empty()) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int width = viewport[2];
  const int height = viewport[3];
  if (width <= 0 || height <= 0) return;
  const std::vector<Line> lines =
      layout(text, static_cast<int>((width - 2 * kPadding) / kCharWidth));

  const WindowPixelScope pixels(width, height);
  int stripHeight = static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding;
  if (stripHeight > height) stripHeight = height;
  // A pixel zoomed to the strip, as the help overlay draws its box: geometry would change how
  // Mesa draws the next frame's first text.
  glEnable(GL_BLEND);
  glRasterPos2i(0, 0);
  glPixelZoom(static_cast<GLfloat>(width), static_cast<GLfloat>(stripHeight));
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kStripColour);
  glDisable(GL_BLEND);

  // Baseline of the top line: one line height below the strip's top padding, less the descent.
  int baseline = stripHeight - kPadding - kLineHeight + 3;
  for (const Line& line : lines) {
    if (baseline >= 0) {
      setColour(line.role);
      glRasterPos2i(kPadding, baseline);
      fonts.printText("%s", line.text.c_str());
    }
    baseline -= kLineHeight;
  }
}

}  // namespace orvane
