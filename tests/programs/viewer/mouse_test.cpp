// The mouse's meaning without a window: what is a click and what a drag, how far a drag turns,
// which way the wheel zooms.
#include "app/mouse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(Mouse, APressThatStaysWithinTheSlopIsAClickAndTurnsNothing) {
  MouseGesture mouse;
  ViewState view;
  mouse.press({100, 200});
  EXPECT_FALSE(mouse.drag({100 + kClickSlopPixels, 200 - kClickSlopPixels}, 640, view));
  EXPECT_EQ(ViewState{}.xRotation, view.xRotation);
  EXPECT_EQ(ViewState{}.yRotation, view.yRotation);
  std::optional<MousePoint> click = mouse.release({101, 199});
  ASSERT_TRUE(click);
  EXPECT_EQ(101, click->x);
  EXPECT_EQ(199, click->y);

  // Released without a press (the press went to another window): no click.
  EXPECT_FALSE(mouse.release({5, 5}));
  // Motion with no press turns nothing.
  EXPECT_FALSE(mouse.drag({300, 300}, 640, view));
}

TEST(Mouse, ADragTurnsHalfATurnPerWindowWidthAndIsNoClick) {
  MouseGesture mouse;
  ViewState view;
  view.xSpeed = 0.25f;
  view.ySpeed = -0.5f;
  mouse.press({100, 100});
  // Beyond the slop the whole way from the press counts, not just what follows it.
  EXPECT_TRUE(mouse.drag({100 + kClickSlopPixels + 1, 100}, 640, view));
  EXPECT_TRUE(mouse.drag({420, 100}, 640, view));
  // Back up and down: vertical motion feeds the other angle, at the same rate.
  EXPECT_TRUE(mouse.drag({420, 260}, 640, view));
  EXPECT_FLOAT_EQ(15.0f + 45.0f, view.xRotation);  // 160 px down of 640
  EXPECT_FLOAT_EQ(90.0f, view.yRotation);          // 320 px right of 640: a quarter turn
  EXPECT_EQ(0.25f, view.xSpeed) << "speeds are the keys' business";
  EXPECT_EQ(-0.5f, view.ySpeed);
  // Coming back within the slop of the press is still the same drag.
  EXPECT_TRUE(mouse.drag({100, 100}, 640, view));
  EXPECT_FALSE(mouse.release({100, 100}));
  EXPECT_FLOAT_EQ(15.0f, view.xRotation);
  EXPECT_FLOAT_EQ(0.0f, view.yRotation);

  // A full width on a wider window is still half a turn.
  MouseGesture wide;
  ViewState turned;
  wide.press({0, 0});
  wide.drag({1280, 0}, 1280, turned);
  EXPECT_FLOAT_EQ(180.0f, turned.yRotation);
  // A zero-width window (collapsed) must not divide by zero.
  MouseGesture collapsed;
  collapsed.press({0, 0});
  collapsed.drag({10, 0}, 0, turned);
  EXPECT_TRUE(std::isfinite(turned.yRotation));
}

TEST(Mouse, TheWheelZoomsInWholeKeySteps) {
  ViewState view;
  zoomByWheel(1, view);  // away from the user: closer, as Page Down
  EXPECT_EQ(-5.0f + kZoomStepsPerNotch, view.zoom);
  zoomByWheel(-3, view);
  EXPECT_EQ(-5.0f - 2 * kZoomStepsPerNotch, view.zoom);
  zoomByWheel(0, view);
  EXPECT_EQ(-5.0f - 2 * kZoomStepsPerNotch, view.zoom);
}

}  // namespace
}  // namespace orvane
