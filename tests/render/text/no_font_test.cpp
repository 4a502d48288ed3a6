// Without any font the overlay warns once and draws nothing; the viewer keeps running. CTest runs
// this with a fontconfig setup that knows no fonts at all.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "offscreen_gl.h"
#include "orvane/render/text.h"

namespace {

TEST(TextWithoutFont, WarnsOnceAndDrawsNothing) {
  orvane::test_support::OffscreenGl gl(64, 32);
  ASSERT_TRUE(gl.ok());
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  glRasterPos2f(0, 0);

  orvane::FontLists font;
  // The library says why and prints nothing: the program prints it after its own name.
  ::testing::internal::CaptureStderr();
  std::string warning;
  EXPECT_FALSE(font.create(&warning));
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_NE(std::string::npos, warning.find("font")) << warning;
  EXPECT_EQ(0, std::count(warning.begin(), warning.end(), '\n')) << warning;

  GLint listBase = 77;
  glListBase(listBase);
  font.printText("Star %d", 1);
  GLfloat raster[4] = {1, 1, 1, 1};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  const auto rgba = gl.readPixels();
  EXPECT_EQ(std::string(rgba.size(), '\0'), std::string(rgba.begin(), rgba.end()));
  GLint after = 0;
  glGetIntegerv(GL_LIST_BASE, &after);
  EXPECT_EQ(listBase, after);
  EXPECT_EQ(0, glIsList(1));
}

}  // namespace
