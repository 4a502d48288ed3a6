// Body labels without a context: their texts, their anchors on the bodies' projected centres,
// their drawing order, and which bodies get none.
#include "labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orvane/render/picking.h"
#include "toy_system.h"

namespace orvane {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Slots at different speeds, so that a turn of the view spreads them round their orbits.
void makeSystem(Star& star, const std::vector<int>& types) {
  test_support::makeToySystem(star, types, {4.0e5, 0.3});
}

TEST(Labels, TextNamesTheStarAndEachSlotAsEndCountsIt) {
  Star star;
  makeSystem(star, {RockPlanet, GasGiant, AsteroidField, EmptyOrbit});
  struct Case {
    const char* expected;
    int selection;
  };
  const Case cases[] = {
      {"K Orange", 0},         {"1 Rock Planet", 1}, {"2 Gas Giant", 2},
      {"3 Asteroid Field", 3}, {"4 Empty Orbit", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    EXPECT_EQ(c.expected, labelText(star, c.selection));
  }
  // A code outside the type table leaves the number alone.
  star.planets[0].satelliteType = 77;
  EXPECT_EQ("1", labelText(star, 1));
}

TEST(Labels, AnchoredOnTheProjectedCentresOfTheBodiesDrawn) {
  Star star;
  makeSystem(star, {RockPlanet, EmptyOrbit, GasGiant, AsteroidField});
  ViewState view;
  view.zoom = -25.0f;
  view.xRotation = 35.0f;
  view.yRotation = 70.0f;
  view.selectedPlanet = 3;
  const std::vector<BodyLabel> labels = layoutLabels(star, view, kWidth, kHeight);
  const std::vector<PlacedBody> bodies = placeBodies(star, view);
  // The empty orbit draws nothing and gets no label.
  ASSERT_EQ(bodies.size(), labels.size());
  ASSERT_EQ(4u, labels.size());
  for (const PlacedBody& body : bodies) {
    SCOPED_TRACE(body.selection);
    const WindowPoint centre = projectToWindow(body.x, body.y, body.z, kWidth, kHeight);
    int found = 0;
    for (const BodyLabel& label : labels) {
      if (label.selection != body.selection) continue;
      ++found;
      EXPECT_NEAR(centre.x, label.anchorX, 1e-9);
      EXPECT_NEAR(centre.y, label.anchorY, 1e-9);
      EXPECT_EQ(labelText(star, body.selection), label.text);
      EXPECT_EQ(body.selection == 3, label.selected);
      // Beside the body: right of its centre, across the centre's row.
      EXPECT_GT(label.boxLeft, centre.x);
      EXPECT_LT(label.boxLeft, centre.x + 50.0);
      EXPECT_LE(label.boxTop, centre.y);
      EXPECT_GE(label.boxTop + label.boxHeight, centre.y);
      EXPECT_GE(label.boxWidth, static_cast<int>(7 * label.text.size()));
    }
    EXPECT_EQ(1, found);
  }
  // Farthest first, the selected one last, over all the others.
  EXPECT_TRUE(labels.back().selected);
  for (size_t i = 1; i + 1 < labels.size(); ++i) {
    EXPECT_GE(labels[i - 1].depth, labels[i].depth);
  }
}

// In the start-up view slot 1 sits a few pixels from the right edge: a label on its right would
// be cut to its first letter, so it goes on the left, beside the body and whole in the window.
// The labels of the slots beyond the edge stay beyond it.
TEST(Labels, NearTheRightEdgeOnTheBodysLeftAndWhole) {
  Star star;
  star.regenerate(1765500179, nullptr);
  const ViewState view;
  int flipped = 0;
  int beyond = 0;
  for (const BodyLabel& label : layoutLabels(star, view, kWidth, kHeight)) {
    SCOPED_TRACE(label.text);
    if (label.anchorX >= kWidth) {
      ++beyond;
      EXPECT_GT(label.boxLeft, kWidth);
      continue;
    }
    EXPECT_GE(label.boxLeft, 0);
    EXPECT_LE(label.boxLeft + label.boxWidth, kWidth);
    if (label.boxLeft > label.anchorX) continue;
    ++flipped;
    EXPECT_LT(label.boxLeft + label.boxWidth, label.anchorX);
    EXPECT_GT(label.boxLeft + label.boxWidth, label.anchorX - 50.0);
    EXPECT_LE(label.boxTop, label.anchorY);
    EXPECT_GE(label.boxTop + label.boxHeight, label.anchorY);
  }
  EXPECT_EQ(1, flipped);
  EXPECT_GT(beyond, 0);
  // In a window narrower than the label on either side of the body, it stays on the right.
  for (const BodyLabel& label : layoutLabels(star, view, 40, 30)) {
    SCOPED_TRACE(label.text);
    EXPECT_GT(label.boxLeft, label.anchorX);
  }
}

TEST(Labels, NoneForBodiesBehindTheViewerOrWithoutAWindow) {
  Star star;
  makeSystem(star, {RockPlanet, GasGiant});
  ViewState view;
  // The eye one unit in front of the star, level with the orbits: both slots, turned by -90 and
  // -117 degrees, are behind it.
  view.zoom = 0.0f;
  view.xRotation = 0.0f;
  view.yRotation = -90.0f;
  const std::vector<BodyLabel> labels = layoutLabels(star, view, kWidth, kHeight);
  ASSERT_EQ(1u, labels.size());
  EXPECT_EQ(0, labels[0].selection);
  // Turned the other way, both are ahead again.
  view.yRotation = 90.0f;
  EXPECT_EQ(3u, layoutLabels(star, view, kWidth, kHeight).size());
  EXPECT_TRUE(layoutLabels(star, ViewState{}, 0, 0).empty());
}

}  // namespace
}  // namespace orvane
