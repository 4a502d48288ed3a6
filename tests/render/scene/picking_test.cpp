// Picking without a window: which body covers a point of the window, for the star, near and far
// slots, empty space and bodies in front of others.
#include "orvane/render/picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bodies.h"
#include "toy_system.h"

namespace orvane {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Every slot revolving at speed 1, so yRotation is every slot's revolution.
void makeSystem(Star& star, const std::vector<int>& types, double circumference = 4.0e5) {
  test_support::makeToySystem(star, types, {circumference, 0.0});
}

WindowPoint centreOf(const Star& star, const ViewState& view, int selection) {
  for (const PlacedBody& body : placeBodies(star, view)) {
    if (body.selection == selection)
      return projectToWindow(body.x, body.y, body.z, kWidth, kHeight);
  }
  ADD_FAILURE() << "slot " << selection << " is not drawn";
  return {};
}

// Projected radius in pixels of a body seen straight on.
double pixelRadius(const PlacedBody& body) {
  return body.radius / -body.z / std::tan(45.0 / 2.0 * 3.14159265358979 / 180.0) * kHeight / 2.0;
}

TEST(Picking, TheStarNearAndFarSlotsAndEmptySpace) {
  Star star;
  makeSystem(star, {RockPlanet, GasGiant, AsteroidField, RockPlanet, RockPlanet, GasGiant});
  ViewState view;  // the start-up view: the star in the middle, tilted 15 degrees
  view.zoom = -20.0f;
  view.yRotation = 30.0f;
  EXPECT_EQ(0, pickBody(star, view, kWidth, kHeight, 320.5, 240.5));
  for (int slot : {1, 3, 6}) {
    SCOPED_TRACE(slot);
    const WindowPoint at = centreOf(star, view, slot);
    EXPECT_EQ(slot, pickBody(star, view, kWidth, kHeight, at.x, at.y));
  }
  // The corners and the space between slots 1 and 2 hold nothing.
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, 3.0, 3.0));
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, 636.0, 476.0));
  const WindowPoint one = centreOf(star, view, 1);
  const WindowPoint two = centreOf(star, view, 2);
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, (one.x + two.x) / 2, (one.y + two.y) / 2));
}

TEST(Picking, ABodyCoversExactlyItsDrawnRadius) {
  Star star;
  makeSystem(star, {GasGiant});
  ViewState view;
  view.xRotation = 0.0f;  // the slot straight to the right of the star, at the star's depth
  view.zoom = -10.0f;
  const PlacedBody slot = placeBodies(star, view)[1];
  ASSERT_EQ(1, slot.selection);
  EXPECT_DOUBLE_EQ(bodyRadii(4.0, 5).body, slot.radius);
  const WindowPoint at = centreOf(star, view, 1);
  const double r = pixelRadius(slot);
  ASSERT_GT(r, 5.0);
  // Just inside and just outside the silhouette, above the centre (the silhouette of a sphere off
  // the axis is a little wider than r sideways, not upwards).
  EXPECT_EQ(1, pickBody(star, view, kWidth, kHeight, at.x, at.y - 0.97 * r));
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, at.x, at.y - 1.03 * r));
}

TEST(Picking, CloudLayersCountOnlyWhileDrawn) {
  // Big enough that the cloud layer stands out of the body.
  Star star;
  makeSystem(star, {RockPlanet}, 3.0e6);
  star.planets[0].atmosphere = 3;
  ViewState view;
  view.xRotation = 0.0f;
  view.zoom = -10.0f;
  const BodyRadii radii = bodyRadii(30.0, 5);
  ASSERT_GT(radii.cloud, radii.body * 1.1);
  const PlacedBody slot = placeBodies(star, view)[1];
  EXPECT_DOUBLE_EQ(radii.cloud, slot.radius);
  const WindowPoint at = centreOf(star, view, 1);
  const double between = pixelRadius(slot) * (1.0 + radii.body / radii.cloud) / 2.0;
  EXPECT_EQ(1, pickBody(star, view, kWidth, kHeight, at.x, at.y - between));
  view.clouds = false;
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, at.x, at.y - between));
  star.planets[0].atmosphere = 0;  // no atmosphere, no clouds
  view.clouds = true;
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, at.x, at.y - between));
}

TEST(Picking, TheFrontMostBodyWins) {
  struct Case {
    const char* name;
    float yRotation;  // every slot's revolution
    int expected;
  };
  // Looking straight at the plane's edge: at -90 degrees both slots come round in front of the
  // star (slot 2 nearest), at +90 both hide behind it.
  const Case cases[] = {
      {"slot 2 before slot 1 before the star", -90.0f, 2},
      {"both behind the star", 90.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    makeSystem(star, {RockPlanet, RockPlanet});
    ViewState view;
    view.xRotation = 0.0f;
    view.zoom = -20.0f;
    view.yRotation = c.yRotation;
    EXPECT_EQ(c.expected, pickBody(star, view, kWidth, kHeight, 320.0, 240.0));
  }

  // A small slot alone in front of the star: itself where it covers the star, the star around it.
  Star star;
  makeSystem(star, {GasGiant}, 1.0e5);
  ViewState view;
  view.xRotation = 0.0f;
  view.zoom = -20.0f;
  view.yRotation = -90.0f;
  EXPECT_EQ(1, pickBody(star, view, kWidth, kHeight, 320.0, 240.0));
  const double r = pixelRadius(placeBodies(star, view)[1]);
  EXPECT_EQ(0, pickBody(star, view, kWidth, kHeight, 320.0, 240.0 - 1.5 * r));
}

TEST(Picking, OnlyBodiesTheFrameDrawsAndSeesCount) {
  Star star;
  makeSystem(star, {EmptyOrbit, RockPlanet, RockPlanet});
  star.naturalSatellitesHabitable = 2;  // slot 3 is not drawn
  ViewState view;
  view.xRotation = 90.0f;  // from above: slot k at 3k to the right of the star
  view.zoom = -20.0f;
  std::vector<int> drawn;
  for (const PlacedBody& body : placeBodies(star, view)) drawn.push_back(body.selection);
  EXPECT_EQ((std::vector<int>{0, 2}), drawn) << "an empty orbit and unread slots have no body";
  const WindowPoint two = centreOf(star, view, 2);
  EXPECT_EQ(2, pickBody(star, view, kWidth, kHeight, two.x, two.y));
  // Where slot 1 and slot 3 would be, by symmetry around slot 2.
  const WindowPoint centre = centreOf(star, view, 0);
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, (centre.x + two.x) / 2, two.y));
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, two.x + (two.x - centre.x) / 2, two.y));

  // Zoomed past the star: it is behind the viewer and cannot be clicked.
  view.zoom = 10.0f;
  EXPECT_FALSE(pickBody(star, view, kWidth, kHeight, 320.0, 240.0));
  // Inside the star (its near side cut by the near plane): the far side shown is the star.
  view.zoom = 1.0f;
  EXPECT_EQ(0, pickBody(star, view, kWidth, kHeight, 320.0, 240.0));
  // A collapsed window has nothing to click.
  EXPECT_FALSE(pickBody(star, view, kWidth, 0, 0.0, 0.0));
}

}  // namespace
}  // namespace orvane
