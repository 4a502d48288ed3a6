// The sector map's model: which hex a point (or a pixel, at any zoom and pan) falls in, the
// glyphs it gives each hex, and names cut to the room a hex has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orvane/survey/hex_map.h"

namespace orvane {
namespace {

const Sector k8x10(1765500000, SectorSize{8, 10});

TEST(HexMap, EveryPointOfAHexFindsThatHexAndNothingOutsideFindsOne) {
  const HexMap map(k8x10, Filter{});
  const double rise = std::sqrt(3.0) / 2 * kHexSide;  // from a centre to a flat edge
  // Near every corner of the outline, inside it; odd and even (lower) columns and the edges.
  const Hex hexes[] = {{1, 1}, {2, 1}, {8, 10}, {7, 10}, {4, 5}, {1, 10}, {8, 1}};
  const MapPoint offsets[] = {{0, 0},
                              {kHexSide - 1, 0},
                              {-kHexSide + 1, 0},
                              {kHexSide / 2 - 1, rise - 1},
                              {-kHexSide / 2 + 1, -rise + 1},
                              {0, rise - 0.5},
                              {0, -rise + 0.5}};
  for (const Hex& hex : hexes) {
    const MapPoint c = hexCentre(hex);
    for (const MapPoint& o : offsets) {
      const std::optional<Hex> found = map.hexAt({c.x + o.x, c.y + o.y});
      ASSERT_TRUE(found.has_value()) << hexNumber(hex) << " + (" << o.x << ", " << o.y << ")";
      EXPECT_EQ(hexNumber(hex), hexNumber(*found)) << "(" << o.x << ", " << o.y << ")";
    }
  }
  // Beyond a flat edge of 0101 is 0102; the notch beside an odd column's corner is the even
  // column's hex.
  const MapPoint c = hexCentre({1, 1});
  EXPECT_EQ("0102", hexNumber(*map.hexAt({c.x, c.y + rise + 1})));
  EXPECT_EQ("0201", hexNumber(*map.hexAt({c.x + kHexSide - 2, c.y + rise - 2})));
  // The margin, the corner above an even column's first hex, and past the last column.
  const MapPoint extent = map.extent();
  EXPECT_FALSE(map.hexAt({1, 1}));
  EXPECT_FALSE(map.hexAt({hexCentre({2, 1}).x, 2}));
  EXPECT_FALSE(map.hexAt({extent.x - 1, extent.y / 2}));
  EXPECT_FALSE(map.hexAt({-50, -50}));
}

TEST(HexMap, GlyphsAndFilterFollowTheSystemsOfTheHexes) {
  Filter earthlike;
  earthlike.traits = kEarthlike;
  earthlike.countWorlds = true;
  const HexMap map(Sector(0, SectorSize{30, 30}), earthlike);
  ASSERT_EQ(900u, map.hexes().size());
  int discs = 0, clusters = 0, rings = 0, passing = 0;
  for (const MapHex& h : map.hexes()) {
    Star star;
    star.regenerate(h.key, nullptr);
    EXPECT_EQ(h.glyph == StarGlyph::Cluster, star.starClass == 'C') << h.key;
    EXPECT_EQ(reportedSlots(star), h.slots) << h.key;
    EXPECT_EQ(earthlike.matches(star), h.passes) << h.key;
    discs += h.glyph == StarGlyph::Disc;
    clusters += h.glyph == StarGlyph::Cluster;
    rings += h.glyph == StarGlyph::Ring;
    passing += h.passes;
  }
  EXPECT_GT(discs, 0);
  EXPECT_GT(clusters, 0) << "900 systems hold a cluster";
  EXPECT_GT(rings, 0) << "900 systems hold a phenomenon";
  EXPECT_GT(passing, 0);
  EXPECT_LT(passing, 900);
  // Key 506 holds an earthlike world (the README's example).
  const MapHex& h506 = map.at(*map.sector().hexOf(506));
  EXPECT_TRUE(h506.passes);
  EXPECT_NE(std::string::npos, h506.marks.find('E'));
}

TEST(HexMap, NamesGoToTheirHexesAndLeaveWhenTheyAreGone) {
  HexMap map(k8x10, Filter{});
  map.setNames({{1765500000, "Kepler's Rest"}, {1765500079, "Last"}, {12, "Elsewhere"}});
  EXPECT_EQ("Kepler's Rest", map.at({1, 1}).name);
  EXPECT_EQ("Last", map.at({8, 10}).name);
  map.setNames({{1765500079, "Last"}});
  EXPECT_EQ("", map.at({1, 1}).name);
}

TEST(HexMap, NamesAreCutWholeCharactersWithAnEllipsis) {
  struct Case {
    const char* name;
    std::size_t most;
    const char* shown;
  };
  const Case cases[] = {
      {"Kepler's Rest", 13, "Kepler's Rest"},
      {"Kepler's Rest", 12, "Kepler's Re\u2026"},
      {"Kepler's Rest", 7, "Kepler\u2026"},      // the space before the ellipsis goes
      {"Caf\u00e9 du Nord", 5, "Caf\u00e9\u2026"},  // an accented letter is one character
      {"Cafe\u0301s", 5, "Cafe\u0301s"},           // ... and so is a letter with a combining mark
      {"Cafe\u0301s", 4, "Caf\u2026"},
      {"\U0001F1EB\U0001F1F7 Paris", 3, "\U0001F1EB\U0001F1F7\u2026"},  // a flag is one character
      {"Kepler", 1, ""},
      {"K", 1, "K"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, cutName(c.name, c.most)) << c.name << " in " << c.most;
  }
}

TEST(MapView, APixelFindsTheHexDrawnThereAtEveryZoomAndPan) {
  const HexMap map(Sector(0, SectorSize{32, 40}), Filter{});
  MapView view(map.extent(), 640, 480);
  // At zoom 1 the whole map fits and is centred: both corners of the map are inside the window.
  const MapPoint topLeft = view.toPixel({0, 0});
  const MapPoint bottomRight = view.toPixel(map.extent());
  EXPECT_GE(topLeft.x, -1e-9);
  EXPECT_GE(topLeft.y, MapView::kCaptionPixels - 1e-9);
  EXPECT_LE(bottomRight.x, 640 + 1e-9);
  EXPECT_LE(bottomRight.y, 480 + 1e-9);
  EXPECT_NEAR(640 - bottomRight.x, topLeft.x, 1e-9);
  // Panning a map that fits does nothing.
  view.panBy(100, 100);
  EXPECT_NEAR(topLeft.x, view.toPixel({0, 0}).x, 1e-9);

  // Zoom in on the pixel over hex 1020: it stays under that pixel.
  const MapPoint at = view.toPixel(hexCentre({10, 20}));
  view.zoomAt(6, at.x, at.y);
  EXPECT_GT(view.zoom(), 3.0);
  EXPECT_EQ("1020", hexNumber(*map.hexAt(view.toUnit(at.x, at.y))));
  // A drag moves the map with the pointer: the hex follows.
  view.panBy(-50, 30);
  const MapPoint moved = view.toPixel(hexCentre({10, 20}));
  EXPECT_NEAR(at.x - 50, moved.x, 1e-6);
  EXPECT_NEAR(at.y + 30, moved.y, 1e-6);
  EXPECT_EQ("1020", hexNumber(*map.hexAt(view.toUnit(moved.x, moved.y))));

  // Dragged far past the edge, the map still covers the window under its caption.
  view.panBy(100000, 100000);
  EXPECT_NEAR(0, view.toPixel({0, 0}).x, 1e-6);
  EXPECT_NEAR(MapView::kCaptionPixels, view.toPixel({0, 0}).y, 1e-6);
  // Zoom has limits both ways: a hex never grows past its most, nor the map below fitting.
  view.zoomAt(100, 320, 240);
  EXPECT_NEAR(MapView::kMostHexPixels, 2 * kHexSide * view.pixelsPerUnit(), 1e-6);
  view.zoomAt(-100, 320, 240);
  EXPECT_EQ(1.0, view.zoom());
}

TEST(MapView, RevealBringsAHexIntoTheWindowAndLeavesAVisibleOneAlone) {
  const HexMap map(Sector(0, SectorSize{99, 99}), Filter{});
  MapView view(map.extent(), 640, 480);
  view.zoomAt(20, 0, 0);  // the top left corner, hexes 0101 on
  const MapPoint before = view.toPixel(hexCentre({2, 2}));
  view.reveal({2, 2});
  EXPECT_NEAR(before.x, view.toPixel(hexCentre({2, 2})).x, 1e-9) << "already in view";
  for (const Hex& hex : {Hex{99, 99}, Hex{50, 1}, Hex{1, 70}}) {
    view.reveal(hex);
    const MapPoint p = view.toPixel(hexCentre(hex));
    EXPECT_GE(p.x, 0) << hexNumber(hex);
    EXPECT_LE(p.x, 640) << hexNumber(hex);
    EXPECT_GE(p.y, 0) << hexNumber(hex);
    EXPECT_LE(p.y, 480) << hexNumber(hex);
  }
}

}  // namespace
}  // namespace orvane
