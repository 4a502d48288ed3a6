// The projection for a window size, as numbers and as the GL state it leaves.
#include "orvane/render/projection.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen_gl.h"

namespace orvane {
namespace {

TEST(Projection, PerspectiveForSizes) {
  Perspective normal = perspectiveFor(640, 480);
  EXPECT_EQ(640, normal.viewportWidth);
  EXPECT_EQ(480, normal.viewportHeight);
  EXPECT_EQ(45.0, normal.fovY);
  EXPECT_EQ(static_cast<double>(640.0f / 480.0f), normal.aspect);
  EXPECT_EQ(static_cast<double>(0.1f), normal.zNear);
  EXPECT_NE(0.1, normal.zNear);
  EXPECT_EQ(100.0, normal.zFar);

  // A collapsed window: height 0 is taken as 1, and the width is left alone.
  Perspective collapsed = perspectiveFor(640, 0);
  EXPECT_EQ(1, collapsed.viewportHeight);
  EXPECT_EQ(640.0, collapsed.aspect);
  Perspective thin = perspectiveFor(0, 300);
  EXPECT_EQ(0, thin.viewportWidth);
  EXPECT_EQ(0.0, thin.aspect);
}

TEST(Projection, ResizeSceneSetsViewportAndMatrices) {
  test_support::OffscreenGl gl(64, 64);
  ASSERT_TRUE(gl.ok());
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(1.0f, 2.0f, 3.0f);

  resizeScene(640, 0);

  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(0, viewport[0]);
  EXPECT_EQ(0, viewport[1]);
  EXPECT_EQ(640, viewport[2]);
  EXPECT_EQ(1, viewport[3]);

  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(GL_MODELVIEW, mode);
  GLfloat modelView[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, modelView[i]) << i;

  // The perspective matrix of a 45-degree field of view, aspect 640, near 0.1f, far 100.
  const double f = 1.0 / std::tan(45.0 * M_PI / 360.0);
  const double zNear = 0.1f;
  const double zFar = 100.0;
  GLdouble projection[16] = {};
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const double tolerance = 1e-5;
  EXPECT_NEAR(f / 640.0, projection[0], tolerance);
  EXPECT_NEAR(f, projection[5], tolerance);
  EXPECT_NEAR((zFar + zNear) / (zNear - zFar), projection[10], tolerance);
  EXPECT_NEAR(-1.0, projection[11], tolerance);
  EXPECT_NEAR(2.0 * zFar * zNear / (zNear - zFar), projection[14], tolerance);
  EXPECT_EQ(0.0, projection[15]);
}

}  // namespace
}  // namespace orvane
