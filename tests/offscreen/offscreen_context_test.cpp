// The display-free context: fixed-function drawing with a working depth buffer, several contexts
// side by side, and sizes it cannot have refused with a reason.
#include "orvane/offscreen/offscreen_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orvane {
namespace {

std::uint32_t pixelAt(int x, int y) {
  std::uint8_t rgba[4] = {0, 0, 0, 0};
  glFinish();
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
}

void quad(float x0, float x1, float z) {
  glBegin(GL_QUADS);
  glVertex3f(x0, -1.0f, z);
  glVertex3f(x1, -1.0f, z);
  glVertex3f(x1, 1.0f, z);
  glVertex3f(x0, 1.0f, z);
  glEnd();
}

// Left half: red near, then green far (hidden). Right half: blue below, white above.
void drawHalves() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor3f(1.0f, 0.0f, 0.0f);
  quad(-1.0f, 0.0f, -0.5f);
  glColor3f(0.0f, 1.0f, 0.0f);
  quad(-1.0f, 0.0f, 0.5f);
  glColor3f(0.0f, 0.0f, 1.0f);
  quad(0.0f, 1.0f, 0.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glVertex3f(0.0f, 0.0f, -0.1f);
  glVertex3f(1.0f, 0.0f, -0.1f);
  glVertex3f(1.0f, 1.0f, -0.1f);
  glVertex3f(0.0f, 1.0f, -0.1f);
  glEnd();
}

TEST(OffscreenContext, DrawsImmediateModeWithADepthBufferAtItsSize) {
  std::string error;
  std::optional<OffscreenContext> gl = OffscreenContext::create(40, 30, error);
  ASSERT_TRUE(gl) << error;
  EXPECT_EQ(40, gl->width());
  EXPECT_EQ(30, gl->height());
  EXPECT_GE(gl->depthBits(), 24);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(40, viewport[2]);
  EXPECT_EQ(30, viewport[3]);

  drawHalves();
  EXPECT_EQ(0xff0000u, pixelAt(5, 15));
  EXPECT_EQ(0x0000ffu, pixelAt(35, 5));
  // The corners of a non-square buffer: the framebuffer is the whole picture, not a default size,
  // and rows read back bottom first however the driver keeps them.
  EXPECT_EQ(0xff0000u, pixelAt(0, 29));
  EXPECT_EQ(0x0000ffu, pixelAt(39, 0));
  EXPECT_EQ(0xffffffu, pixelAt(39, 29));
}

TEST(OffscreenContext, ContextsSideBySideKeepTheirOwnPicturesAndOutliveEachOther) {
  std::string error;
  std::optional<OffscreenContext> first = OffscreenContext::create(16, 16, error);
  ASSERT_TRUE(first) << error;
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  {
    std::optional<OffscreenContext> second = OffscreenContext::create(8, 8, error);
    ASSERT_TRUE(second) << error;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(0x00ff00u, pixelAt(4, 4));
    ASSERT_TRUE(first->makeCurrent());
    EXPECT_EQ(0xff0000u, pixelAt(4, 4));
    // The second goes while the first is current: the first stays current and usable.
  }
  EXPECT_EQ(0xff0000u, pixelAt(12, 12));
  drawHalves();
  EXPECT_EQ(0x0000ffu, pixelAt(12, 4));

  {
    // Moved into a new owner, the context is the same one; the old owner holds nothing.
    OffscreenContext moved = std::move(*first);
    first.reset();
    ASSERT_TRUE(moved.makeCurrent());
    EXPECT_EQ(16, moved.width());
    EXPECT_EQ(0x0000ffu, pixelAt(12, 4));
    // Assigned another, it lets its own go and the new one stays current.
    moved = std::move(*OffscreenContext::create(4, 4, error));
    EXPECT_EQ(4, moved.width());
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(0xffff00u, pixelAt(3, 3));
  }
  // With every context gone the display was let go; it comes back for a new one.
  std::optional<OffscreenContext> again = OffscreenContext::create(8, 8, error);
  ASSERT_TRUE(again) << error;
  drawHalves();
  EXPECT_EQ(0xff0000u, pixelAt(1, 1));
}

TEST(OffscreenContext, RefusesSizesItCannotHaveWithAReason) {
  struct Case {
    const char* fragment;  // expected in the reason
    int width;
    int height;
  };
  const Case cases[] = {{"positive", 0, 10},
                        {"positive", 10, -1},
                        {"larger than", 1 << 20, 4},
                        {"larger than", 4, 1 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    EXPECT_FALSE(OffscreenContext::create(c.width, c.height, error));
    EXPECT_NE(std::string::npos, error.find(c.fragment)) << error;
  }
}

}  // namespace
}  // namespace orvane
