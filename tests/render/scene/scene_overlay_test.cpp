// The viewer's additions drawn offscreen: picking agrees with the bodies in the frame, and the
// help overlay and the text along the bottom leave nothing behind once they are off.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "labels.h"
#include "orvane/render/picking.h"
#include "orvane/render/window_text.h"
#include "scene_fixture.h"

namespace orvane::test_support {
namespace {

constexpr int kW = SceneRig::kWidth;
constexpr int kH = SceneRig::kHeight;

// The frame's colour of each body with lighting and clouds off and white images: its tint.
std::uint32_t tintOf(const Star& star, int selection) {
  auto pack = [](float r, float g, float b) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
  };
  if (selection == 0) return pack(0.97f, 0.97f, 0.0f);  // colour index 7
  switch (star.planets[static_cast<size_t>(selection - 1)].satelliteType) {
    case AsteroidField:
      return pack(1.0f, 0.0f, 1.0f);
    case RockPlanet:
      return pack(0.71f, 0.43f, 0.11f);
    case GasGiant:
      return pack(0.94f, 0.75f, 0.52f);
    default:
      return pack(0.0f, 0.0f, 1.0f);
  }
}

bool close(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 2)
      return false;
  }
  return true;
}

// Every pixel whose 3x3 neighbourhood is one colour (so no silhouette or text edge) shows what
// picking finds there: the picked body's tint, or the black of empty space. From above the
// bodies stand apart; edge-on they line up in front of the star and hide one another.
TEST(SceneOverlay, PickingFindsTheBodyDrawnUnderEveryPixel) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeStarWithSlots(
      star, {RockPlanet, GasGiant, AsteroidField, EmptyOrbit, Undetermined, GasGiant, RockPlanet},
      0);
  for (Planet& planet : star.planets) planet.circumferenceMantissa = 30.0;  // radius ~0.47
  star.planets[5].orbitalSpeed = 1.2;
  star.planets[6].orbitalSpeed = 1.5;

  struct Case {
    const char* name;
    float zoom;
    float xRotation;
    float yRotation;
    std::vector<int> mustBeSeen;
  };
  const Case cases[] = {
      {"from above, apart", -32.0f, 35.0f, 70.0f, {0, 1, 2, 3, 5, 6, 7}},
      {"edge-on, in front of the star", -14.0f, 6.0f, -80.0f, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view;
    view.lighting = false;
    view.clouds = false;
    view.orbits = false;
    view.selectedPlanet = -1;  // no panel
    view.zoom = c.zoom;
    view.xRotation = c.xRotation;
    view.yRotation = c.yRotation;
    rig.frame(star, view);
    const ViewState drawn = view;
    const std::vector<std::uint8_t> frame = rig.frame(star, view);
    // As 0xRRGGBB, x from the left, y from the bottom.
    auto pixel = [&frame](int x, int y) {
      const std::uint8_t* p = &frame[(static_cast<size_t>(y) * kW + x) * 4];
      return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    };

    std::vector<int> seen(star.planets.size() + 1, 0);
    int checked = 0;
    for (int y = 1; y < kH - 1; y += 2) {
      for (int x = 1; x < kW - 1; x += 2) {
        const std::uint32_t colour = pixel(x, y);
        bool uniform = true;
        for (int dy = -1; dy <= 1 && uniform; ++dy) {
          for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = pixel(x + dx, y + dy) == colour;
        }
        if (!uniform) continue;
        ++checked;
        // GL counts rows from the bottom, the window from the top.
        const std::optional<int> picked = pickBody(star, drawn, kW, kH, x + 0.5, kH - y - 0.5);
        if (!picked) {
          ASSERT_EQ(0u, colour) << "nothing picked at " << x << "," << y << " over a body";
          continue;
        }
        ++seen[static_cast<size_t>(*picked)];
        ASSERT_TRUE(close(tintOf(star, *picked), colour))
            << "picked " << *picked << " at " << x << "," << y << " over colour " << std::hex
            << colour;
      }
    }
    EXPECT_GT(checked, kW * kH / 4 * 9 / 10);
    for (int selection : c.mustBeSeen) {
      EXPECT_GT(seen[static_cast<size_t>(selection)], 0) << "body " << selection;
    }
    EXPECT_EQ(0, seen[4]) << "slot 4 is an empty orbit";
  }
}

TEST(SceneOverlay, TheProjectionIsTheScenes) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeStarWithSlots(star, {RockPlanet, GasGiant, RockPlanet}, 0);
  ViewState view;
  view.zoom = -12.5f;
  view.xRotation = -40.0f;
  view.yRotation = 200.0f;
  const std::vector<PlacedBody> bodies = placeBodies(star, view);
  ASSERT_EQ(4u, bodies.size());
  for (const PlacedBody& body : bodies) {
    SCOPED_TRACE(body.selection);
    // The centre in the tilted frame, as the scene places it with GL's own matrices.
    const double revolution = body.selection == 0 ? 0.0 : view.yRotation * 1.0;
    const double distance = 3.0 * body.selection;
    const double radians = revolution * 3.14159265358979323846 / 180.0;
    double glX = 0.0, glY = 0.0;
    rig.project(view, distance * std::cos(radians), 0.0, -distance * std::sin(radians), &glX, &glY);
    const WindowPoint ours = projectToWindow(body.x, body.y, body.z, kW, kH);
    EXPECT_NEAR(glX, ours.x, 1e-3);
    EXPECT_NEAR(kH - glY, ours.y, 1e-3);
  }
}

TEST(SceneOverlay, HelpCoversTheMiddleAndOffGivesBackTheSamePicture) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  Star star;
  star.regenerate(1765500179, nullptr);
  ViewState view;
  view.zoom = 0.5f;  // inside the star: a bright texture behind the box
  rig.frame(star, view);
  const std::vector<std::uint8_t> before = rig.frame(star, view);

  view.help = true;
  const std::vector<std::uint8_t> help = rig.frame(star, view);
  EXPECT_NE(before, help);
  // The box darkens the bright star around the text; away from the box nothing changed.
  auto brightness = [](std::uint32_t p) { return (p >> 16) + ((p >> 8) & 0xff) + (p & 0xff); };
  rig.frame(star, view);
  const std::uint32_t inBox = rig.pixel(kW / 2 - 150, kH / 2 - 150);
  EXPECT_LT(brightness(inBox), 120u) << std::hex << inBox;
  EXPECT_EQ(help, rig.frame(star, view)) << "the overlay is the same every frame";
  // The corner is out of the box: the same pixel as without help.
  const auto offset = [](int x, int y) { return (static_cast<size_t>(y) * kW + x) * 4; };
  for (size_t c = 0; c < 4; ++c) EXPECT_EQ(before[offset(3, 3) + c], help[offset(3, 3) + c]);

  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(1, depth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(1, depth);

  // Off again: the very next frame is the picture without it, byte for byte.
  view.help = false;
  EXPECT_EQ(before, rig.frame(star, view));
}

// Labels sit over the bodies, each with its dot on the body's centre, and off again they leave
// the very picture they were drawn over.
TEST(SceneOverlay, LabelsMarkEachCentreAndOffGiveBackTheSamePicture) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  Star star;
  star.regenerate(1765500179, nullptr);
  ViewState view;
  view.zoom = -20.0f;
  view.xRotation = 40.0f;
  view.yRotation = 30.0f;
  view.selectedPlanet = 3;
  rig.frame(star, view);
  const std::vector<std::uint8_t> before = rig.frame(star, view);

  view.labels = true;
  rig.frame(star, view);
  const std::vector<std::uint8_t> labelled = rig.frame(star, view);
  EXPECT_NE(before, labelled);
  EXPECT_EQ(labelled, rig.frame(star, view)) << "the labels are the same every frame";
  const std::vector<BodyLabel> labels = layoutLabels(star, view, kW, kH);
  ASSERT_GE(labels.size(), 4u);
  for (const BodyLabel& label : labels) {
    SCOPED_TRACE(label.text);
    const int x = static_cast<int>(std::floor(label.anchorX));
    const int y = kH - 1 - static_cast<int>(std::floor(label.anchorY));
    if (x < 1 || y < 1 || x >= kW - 1 || y >= kH - 1) continue;
    // The dot: white, or yellow for the selected body, whatever the body's colour there.
    const std::uint32_t expected = label.selected ? 0xffe54cu : 0xffffffu;
    EXPECT_EQ(expected, rig.pixel(x, y)) << std::hex << rig.pixel(x, y);
    EXPECT_EQ(expected, rig.pixel(x + 1, y + 1)) << std::hex << rig.pixel(x + 1, y + 1);
  }

  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(1, depth);
  view.labels = false;
  EXPECT_EQ(before, rig.frame(star, view));
}

// On a bright star the label's box darkens what is behind its text.
TEST(SceneOverlay, ALabelOnTheStarIsReadable) {
  SceneRig rig(Images::White);
  ASSERT_TRUE(rig.ok());
  Star star;
  makeBareStar(star);
  star.radiusVsSol = 100.0;
  ViewState view;
  view.lighting = false;
  view.zoom = -3.0f;         // the star fills the middle of the frame
  view.selectedPlanet = -1;  // no panel, and the label in its plain colours
  view.labels = true;
  rig.frame(star, view);
  rig.frame(star, view);
  const std::vector<BodyLabel> labels = layoutLabels(star, view, kW, kH);
  ASSERT_EQ(1u, labels.size());
  const BodyLabel& label = labels[0];
  EXPECT_EQ("G Yellow", label.text);
  // The star fills the frame around the box.
  const std::uint32_t beside = rig.pixel(label.boxLeft + label.boxWidth + 4, kH / 2);
  EXPECT_GT((beside >> 16) + ((beside >> 8) & 0xff), 400u) << std::hex << beside;
  int dark = 0;
  int white = 0;
  for (int y = label.boxTop + 1; y < label.boxTop + label.boxHeight - 1; ++y) {
    for (int x = label.boxLeft + 1; x < label.boxLeft + label.boxWidth - 1; ++x) {
      const std::uint32_t p = rig.pixel(x, kH - 1 - y);
      const int sum = static_cast<int>((p >> 16) + ((p >> 8) & 0xff) + (p & 0xff));
      if (sum < 200) ++dark;
      if (p == 0xffffffu) ++white;
    }
  }
  // Mostly the box, some text, and nothing of the star's bright yellow left in between.
  EXPECT_GT(dark, label.boxWidth * label.boxHeight / 2);
  EXPECT_GT(white, 20);
  EXPECT_EQ(
      label.boxWidth * label.boxHeight - 2 * (label.boxWidth + label.boxHeight) + 4 - dark - white,
      0);
}

}  // namespace
}  // namespace orvane::test_support

namespace orvane::test_support {
namespace {

// The message and name editor strip: the bottom of the frame, dark behind its text whatever is
// behind it; the rest of the frame as it was; gone, the very picture without it.
TEST(SceneOverlay, TheBottomTextDarkensOnlyItsStripAndGoesWithoutATrace) {
  SceneRig rig(Images::Patterned);
  ASSERT_TRUE(rig.ok());
  Star star;
  star.regenerate(1765500179, nullptr);
  ViewState view;
  view.zoom = 0.5f;  // inside the star: bright all over
  rig.frame(star, view);
  const std::vector<std::uint8_t> before = rig.frame(star, view);

  WindowText text;
  text.message = "cannot read the catalogue /tmp/c.sqlite3: it is damaged";
  text.prompt = "Name of system 1765500179 (Enter saves, Escape cancels):";
  text.field = "Kepler's Rest";
  rig.frame(star, view, text);
  const std::vector<std::uint8_t> shown = rig.frame(star, view, text);
  EXPECT_EQ(shown, rig.frame(star, view, text)) << "the strip is the same every frame";
  // Three lines of 15 pixels and 6 of padding above and below: rows 0 to 56 from the bottom.
  const auto offset = [](int x, int y) { return (static_cast<size_t>(y) * kW + x) * 4; };
  const auto brightness = [&](const std::vector<std::uint8_t>& frame, int x, int y) {
    return frame[offset(x, y)] + frame[offset(x, y) + 1] + frame[offset(x, y) + 2];
  };
  int darkened = 0;
  for (int x = 0; x < kW; x += 16) {
    // Right of the longest line: the strip with no text on it.
    if (x > 440) darkened += brightness(shown, x, 3) * 4 < brightness(before, x, 3);
    EXPECT_EQ(brightness(before, x, 60), brightness(shown, x, 60)) << "above the strip, x " << x;
    EXPECT_EQ(brightness(before, x, kH - 3), brightness(shown, x, kH - 3)) << "at the top, x " << x;
  }
  EXPECT_EQ(12, darkened) << "the strip is not dark all along";
  // Text is drawn in it: the rows of the field's line differ from the empty strip's colour.
  int lit = 0;
  for (int y = 6; y < 21; ++y) {
    for (int x = 6; x < 100; ++x) lit += brightness(shown, x, y) > 300;
  }
  EXPECT_GT(lit, 30) << "no text in the name's line";

  EXPECT_EQ(before, rig.frame(star, view)) << "the picture without the strip did not come back";
}

TEST(WindowTextLayout, WrapsMessagesKeepsTheTypingInViewAndShowsWhatTheFontHas) {
  struct Case {
    const char* name;
    WindowText text;
    int columns;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing", {}, 80, {}},
      {"a message wrapped at spaces", {"cannot read the catalogue /tmp/a.sqlite3: it is damaged", "", ""},
       28, {"cannot read the catalogue", "/tmp/a.sqlite3: it is", "damaged"}},
      {"a word longer than a line is cut", {"/a/very/long/path/name ok", "", ""}, 10,
       {"/a/very/lo", "ng/path/na", "me ok"}},
      {"the editor: prompt, then the name and its cursor", {"", "Name:", "Rest"}, 20,
       {"Name:", "Rest_"}},
      {"an empty name is a cursor", {"saved", "Name:", ""}, 20, {"saved", "Name:", "_"}},
      {"a long name shows its end", {"", "Name:", "abcdefghijklmnop"}, 8, {"Name:", "<klmnop_"}},
      {"every character kept as itself", {"caf\xC3\xA9", "", ""}, 20, {"caf\xC3\xA9"}},
      {"one column for each character, however long its bytes",
       {"", "N", "\xD7\xA9\xD7\x9C \xF0\x9F\x9A\x80!"}, 6, {"N", "\xD7\xA9\xD7\x9C \xF0\x9F\x9A\x80!_"}},
      {"wrapped by characters, not bytes",
       {"\xC3\x86r\xC3\xB8 \xCE\xA9mega \xD0\x9A\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xB5\xD1\x80", "",
        ""},
       9,
       {"\xC3\x86r\xC3\xB8 \xCE\xA9mega", "\xD0\x9A\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xB5\xD1\x80"}},
      {"a long name's end, cut between characters",
       {"", "N", "\xD0\x9A\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xB5\xD1\x80 \xD0\xA0\xD0\xB5\xD1\x81\xD1\x82"},
       6,
       {"N", "<\xD0\xA0\xD0\xB5\xD1\x81\xD1\x82_"}},
      {"a new line in a message starts a line",
       {"searching back: 0.1 M of 9 M keys\nno hex", "", ""}, 80,
       {"searching back: 0.1 M of 9 M keys", "no hex"}},
      {"control characters take no column", {"a\tb\x1B", "", ""}, 80, {"ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, windowTextLines(c.text, c.columns));
  }
  // The corner line: whole where it fits, else its end, which says the key.
  const std::string corner = "hex 0406 \u00B7 K\xC3\xA9pler's Rest \u00B7 1765500214";
  EXPECT_EQ(corner, cornerTextLine(corner, 80));
  EXPECT_EQ("< 1765500214", cornerTextLine(corner, 12));
}

// The corner line: drawn in the top right corner only, whatever the window's size, never over the
// panel, and gone without a trace.
TEST(SceneOverlay, TheCornerLineStaysInItsCornerClearOfThePanel) {
  struct Size {
    int width;
    int height;
    bool room;  // beside or above the panel; a small window's panel takes the whole top
  };
  for (const Size size : {Size{640, 480, true}, Size{1024, 768, true}, Size{800, 300, true},
                          Size{420, 240, false}, Size{300, 200, false}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    SceneRig rig(Images::Patterned, size.width, size.height);
    ASSERT_TRUE(rig.ok());
    Star star;
    star.regenerate(1765500179, nullptr);
    ViewState view;
    view.selectedPlanet = 0;  // the star's panel, its longest lines
    ViewState bareView = view;
    bareView.selectedPlanet = -1;
    ViewState again = view;
    rig.frame(star, bareView);
    const std::vector<std::uint8_t> bare = rig.frame(star, bareView);
    rig.frame(star, view);
    const std::vector<std::uint8_t> before = rig.frame(star, view);
    WindowText text;
    text.corner = "hex 0406 \u00B7 \xC3\x86r\xC3\xB8 \xCE\xA9mega \xD0\x9A\xD0\xB5\xD0\xBF\xD0\xBB"
                  "\xD0\xB5\xD1\x80 \u00B7 1765500214";
    const std::vector<std::uint8_t> shown = rig.frame(star, view, text);
    EXPECT_EQ(before, rig.frame(star, again)) << "the corner left a trace";

    // Rows from the bottom, as GL reads them.
    const auto same = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                          int x, int y) {
      const size_t at = (static_cast<size_t>(y) * size.width + x) * 4;
      return a[at] == b[at] && a[at + 1] == b[at + 1] && a[at + 2] == b[at + 2];
    };
    // The panel's box: what it changes in the upper half (the readouts are in the lower one).
    int left = size.width, right = -1, bottom = size.height, top = -1;
    for (int y = size.height / 2; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (same(before, bare, x, y)) continue;
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
      }
    }
    ASSERT_GE(right, 0) << "no panel drawn";
    int changed = 0;
    int overPanel = 0;
    int belowCorner = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (same(before, shown, x, y)) continue;
        ++changed;
        belowCorner += y < size.height - 21;
        overPanel += x >= left && x <= right && y >= bottom && y <= top;
      }
    }
    if (size.room) {
      EXPECT_GT(changed, 100) << "no corner line drawn";
    }
    EXPECT_EQ(0, belowCorner) << "the corner reaches below its row";
    EXPECT_EQ(0, overPanel) << "the corner covers the panel";
  }
}

}  // namespace
}  // namespace orvane::test_support
