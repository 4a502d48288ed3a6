// The text overlay drawn offscreen: glyph placement and shape, raster advance, truncation,
// characters without a glyph, the caller's GL state, and the lifetime of the display lists.
#include "orvane/render/text.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "offscreen_gl.h"
#include "panels.h"
#include "orvane/render/projection.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 64;
constexpr float kX = 20.0f;  // raster position of every text, in pixels
constexpr float kY = 30.0f;

struct Box {
  int left = kWidth, right = -1, bottom = kHeight, top = -1, lit = 0;
};

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    // Pixel coordinates: raster position (x, y) is pixel column x, row y from the bottom.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glColor3f(1, 1, 1);
    ASSERT_TRUE(font_.create()) << "needs a bold monospace font (fonts-liberation)";
  }

  // Clears, draws `text` at (kX, kY) and returns the raster x after it.
  float draw(const char* text) {
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(kX, kY);
    font_.printText("%s", text);
    return rasterX();
  }

  static float rasterX() {
    GLfloat position[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0];
  }

  Box litBox() const {
    const auto rgba = gl_.readPixels();
    Box box;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (rgba[(static_cast<size_t>(y) * kWidth + x) * 4] == 0) continue;
        ++box.lit;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
    }
    return box;
  }

  // Lit pixels in row y (from the bottom) or column x (from the left).
  int litInRow(int y) const { return countLit(0, kWidth, y, y + 1); }
  int litInColumn(int x) const { return countLit(x, x + 1, 0, kHeight); }

  int countLit(int x0, int x1, int y0, int y1) const {
    const auto rgba = gl_.readPixels();
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += rgba[(static_cast<size_t>(y) * kWidth + x) * 4] != 0;
    }
    return n;
  }

  float advance() { return draw(" ") - kX; }

  orvane::test_support::OffscreenGl gl_{kWidth, kHeight};
  orvane::FontLists font_;
};

TEST_F(TextTest, DigitIsDrawnRightOfTheRasterPositionAndMovesItOneAdvance) {
  const float step = advance();
  // A bold 12-pixel monospace face advances about 0.6 em.
  EXPECT_GE(step, 6.0f);
  EXPECT_LE(step, 8.0f);

  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.printText("%i", 3);
  EXPECT_FLOAT_EQ(kX + step, rasterX());
  const Box box = litBox();
  ASSERT_GT(box.lit, 10);
  EXPECT_GE(box.left, static_cast<int>(kX));
  EXPECT_LT(box.right, static_cast<int>(kX + step) + 1);
  // A digit stands on the baseline and is at most an em tall.
  EXPECT_GE(box.bottom, static_cast<int>(kY) - 1);
  EXPECT_LE(box.top, static_cast<int>(kY) + 12);
  EXPECT_GE(box.top - box.bottom + 1, 6);
}

TEST_F(TextTest, GlyphsAreUprightAndNotMirrored) {
  // Rows handed over top first, or bits in the wrong order, scramble these shapes.
  draw("T");
  Box box = litBox();
  EXPECT_GT(litInRow(box.top), litInRow(box.bottom)) << "T's bar must be at the top";
  EXPECT_GE(box.bottom, static_cast<int>(kY) - 1);

  draw("L");
  box = litBox();
  EXPECT_GT(litInRow(box.bottom), litInRow(box.top)) << "L's foot must be at the bottom";
  EXPECT_GT(litInColumn(box.left), litInColumn(box.right)) << "L's stem must be on the left";

  draw("p");
  box = litBox();
  EXPECT_LT(box.bottom, static_cast<int>(kY) - 1) << "p's descender must reach below the baseline";
}

TEST_F(TextTest, ConsecutiveCallsContinueOnTheSameLine) {
  const float step = advance();
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.printText("Mass: %.2f", 1.5);
  font_.printText("%s", "x");
  EXPECT_FLOAT_EQ(kX + 11 * step, rasterX());
  const Box box = litBox();
  EXPECT_GT(box.right, static_cast<int>(kX + 10 * step));
}

// A null format is what the test is about, so the compiler's objection to it is silenced here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
void printNull(const orvane::FontLists& font, const char* none) { font.printText(none); }
#pragma GCC diagnostic pop

TEST_F(TextTest, TextsThatDrawNothing) {
  const char* const none = nullptr;
  struct Case {
    const char* name;
    void (*print)(const orvane::FontLists&, const char*);
  };
  const Case cases[] = {
      {"empty text", [](const orvane::FontLists& f, const char*) { f.printText("%s", ""); }},
      {"null format", printNull},
      {"newline", [](const orvane::FontLists& f, const char*) { f.printText("\n"); }},
      {"bytes above 127",
       [](const orvane::FontLists& f, const char*) { f.printText("\x80\xe9\xff"); }},
      {"control characters",
       [](const orvane::FontLists& f, const char*) { f.printText("\t\r\x1f"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(kX, kY);
    c.print(font_, none);
    EXPECT_FLOAT_EQ(kX, rasterX());
    EXPECT_EQ(0, litBox().lit);
  }
}

TEST_F(TextTest, CharactersWithoutGlyphsAreLeftOutOfMixedText) {
  draw("Ab");
  const auto plain = gl_.readPixels();
  const float plainEnd = rasterX();
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"trailing newline", "Ab\n"},
      {"bytes above 127 in between",
       "A\xc8\x80"
       "b"},
      {"control character in between",
       "A\x01"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(plainEnd, draw(c.text));
    EXPECT_EQ(plain, gl_.readPixels());
  }
}

TEST_F(TextTest, OtherDisplayListsAreNeverCalledThroughText) {
  // Other parts of the viewer keep display lists of their own. Put a trap, a list that moves the
  // raster far and paints a block, on every name that a character outside 32..127 would reach
  // through the usual list base of "first font list - 32".
  GLuint fontBase = 1;
  while (fontBase < 2000 && !glIsList(fontBase)) ++fontBase;
  ASSERT_TRUE(glIsList(fontBase));
  GLubyte block[8 * 8];
  std::fill(std::begin(block), std::end(block), GLubyte{0xff});
  std::vector<GLuint> traps;
  for (GLuint code = 0; code < 256; ++code) {
    const GLuint name = fontBase - 32 + code;
    if ((code >= 32 && code < 128) || name == 0 || glIsList(name)) continue;
    glNewList(name, GL_COMPILE);
    glBitmap(8, 8, 0, 0, 100, 0, block);
    glEndList();
    traps.push_back(name);
  }
  ASSERT_GT(traps.size(), 100u);
  EXPECT_FLOAT_EQ(kX, draw("\n\x01\x1f\x80\xff"));
  EXPECT_EQ(0, litBox().lit);
  for (GLuint list : traps) glDeleteLists(list, 1);
}

TEST_F(TextTest, LongTextIsCutAt255Characters) {
  const float step = advance();
  const std::string longText(300, 'W');
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.printText("%s", longText.c_str());
  EXPECT_FLOAT_EQ(kX + 255 * step, rasterX());

  // Formatting that overflows the buffer half-way through a conversion is cut the same way.
  glRasterPos2f(kX, kY);
  font_.printText("%s%d", std::string(250, 'W').c_str(), 1234567890);
  EXPECT_FLOAT_EQ(kX + 255 * step, rasterX());
}

TEST_F(TextTest, CallersListBaseAndPixelStoreAreKept) {
  glListBase(1234);
  draw("Orvane 42");
  GLint base = 0;
  glGetIntegerv(GL_LIST_BASE, &base);
  EXPECT_EQ(1234, base);

  // Building the lists must leave texture uploads at their 4-byte row alignment.
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(4, alignment);
}

// Display lists that exist among the first `limit` names.
int listsInUse(GLuint limit = 2000) {
  int n = 0;
  for (GLuint name = 1; name < limit; ++name) n += glIsList(name) == GL_TRUE;
  return n;
}

TEST_F(TextTest, ListsLiveAsLongAsTheirOwner) {
  const int withFont = listsInUse();
  EXPECT_EQ(96, withFont);

  // Rebuilding in the same context replaces the lists instead of leaking them.
  ASSERT_TRUE(font_.create());
  EXPECT_EQ(96, listsInUse());

  {
    orvane::FontLists moved(std::move(font_));
    font_.printText("%s", "nothing to draw with");
    EXPECT_EQ(96, listsInUse());
    glRasterPos2f(kX, kY);
    moved.printText("%s", "A");
    EXPECT_GT(rasterX(), kX);

    orvane::FontLists other;
    ASSERT_TRUE(other.create());
    EXPECT_EQ(192, listsInUse());
    other = std::move(moved);
    EXPECT_EQ(96, listsInUse());
  }
  EXPECT_EQ(0, listsInUse());
}

// Text whose start is outside the view: glRasterPos drops it whole, setTextPosition clips it at
// the view's edge and keeps every visible pixel where it would be.
TEST_F(TextTest, TextStartingOutsideTheViewIsClippedNotDropped) {
  const float step = advance();
  ASSERT_FLOAT_EQ(step, static_cast<float>(static_cast<int>(step))) << "whole-pixel advances";
  struct Case {
    const char* name;
    float x;
    float y;
    int lit;  // 1: some pixels lit, 0: none
  };
  const Case cases[] = {
      {"left of the view", -3 * step, kY, 1},
      {"below the view, descenders and all", kX, -4.0f, 1},
      {"left and below", -2 * step, -3.0f, 1},
      {"right of the view", kWidth + 1.0f, kY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(c.x, c.y);
    font_.printText("%s", "pqrsTUVW");
    EXPECT_EQ(0, litBox().lit) << "glRasterPos no longer drops it: the test shows nothing";

    glClear(GL_COLOR_BUFFER_BIT);
    orvane::setTextPosition(c.x, c.y);
    font_.printText("%s", "pqrsTUVW");
    EXPECT_EQ(c.lit == 1, litBox().lit > 0);
    EXPECT_FLOAT_EQ(c.x + 8 * step, rasterX());
  }

  // Exactly the pixels of the text's visible part drawn from the edge.
  glClear(GL_COLOR_BUFFER_BIT);
  orvane::setTextPosition(-3 * step, kY);
  font_.printText("%s", "pqrsTUVW");
  const auto clipped = gl_.readPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  orvane::setTextPosition(0, kY);
  font_.printText("%s", "sTUVW");
  EXPECT_EQ(gl_.readPixels(), clipped);

  // Beyond the far plane there is no place for it: nothing, as before.
  glPushMatrix();
  glTranslatef(0, 0, 5);
  glClear(GL_COLOR_BUFFER_BIT);
  orvane::setTextPosition(-3 * step, kY);
  font_.printText("%s", "pqrsTUVW");
  glPopMatrix();
  EXPECT_EQ(0, litBox().lit);
}

// Names are typed in any script: each character some font has is drawn as itself, never as the
// '?' that stands for one none has, and ASCII drawn this way is the very text printText draws.
TEST_F(TextTest, Utf8TextDrawsEveryCharacterAFontHas) {
  // Latin, Greek and Cyrillic from the face itself; the sun sign only from another face.
  const char* const letters[] = {"\xC3\x86", "\xC3\xB8", "\xCE\xA9", "\xD0\x9A",
                                 "\xD0\xBB", "\xE2\x98\x89"};
  draw("?");
  const auto question = gl_.readPixels();
  for (const char* letter : letters) {
    SCOPED_TRACE(letter);
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(kX, kY);
    font_.drawUtf8(letter);
    const float moved = rasterX() - kX;
    EXPECT_GE(moved, 4.0f) << "the raster position did not move on";
    EXPECT_FLOAT_EQ(moved, static_cast<float>(font_.utf8Width(letter)));
    const Box box = litBox();
    EXPECT_GT(box.lit, 8) << "drawn blank";
    EXPECT_GE(box.left, static_cast<int>(kX) - 1);
    EXPECT_LE(box.top, static_cast<int>(kY) + 13) << "taller than the font's em";
    EXPECT_NE(question, gl_.readPixels()) << "drawn as '?'";
  }

  // Two different letters are two different pictures: not one stand-in for every character.
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.drawUtf8("\xCE\xA9");
  const auto omega = gl_.readPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.drawUtf8("\xD0\x9A");
  EXPECT_NE(omega, gl_.readPixels());

  // Printable ASCII: exactly what printText draws, to the pixel and the raster position.
  const char* const ascii = "hex 0406 - Kepler's Rest ~{}";
  const float printed = draw(ascii);
  const auto viaPrintText = gl_.readPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.drawUtf8(ascii);
  EXPECT_EQ(viaPrintText, gl_.readPixels());
  EXPECT_FLOAT_EQ(printed, rasterX());
  EXPECT_FLOAT_EQ(printed - kX, static_cast<float>(font_.utf8Width(ascii)));

  // Bytes that are not UTF-8 are a '?' each; control characters are nothing.
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2f(kX, kY);
  font_.drawUtf8("\xFF\n\t");
  EXPECT_EQ(question, gl_.readPixels());
}

// In the window's own projection, wherever glRasterPos places the panel's lines the same call is
// all setTextPosition does: a 640x480 window's pixels stay as they were.
TEST(TextPosition, InsideTheViewItIsGlRasterPos) {
  orvane::test_support::OffscreenGl gl(640, 480);
  ASSERT_TRUE(gl.ok());
  orvane::FontLists font;
  ASSERT_TRUE(font.create());
  orvane::resizeScene(640, 480);
  glTranslatef(0.0f, 0.0f, -1.0f);
  glColor3f(1, 1, 1);
  for (int line = 0; line < 14; ++line) {
    SCOPED_TRACE(line);
    const orvane::RasterPoint at = orvane::panelLinePosition(line, 1.0, 1.0, -0.02);
    GLfloat before[4];
    GLfloat after[4];
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2d(at.x, at.y);
    font.printText("Gravity Well = %d", line);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    const auto plain = gl.readPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    orvane::setTextPosition(at.x, at.y);
    font.printText("Gravity Well = %d", line);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    EXPECT_EQ(plain, gl.readPixels());
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
  }
}

}  // namespace
