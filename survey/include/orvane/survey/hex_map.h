// What a sector's map shows, worked out once per sector and filter for any drawer: each hex's
// place on the grid, its star's glyph, slot count, world marks, whether it passes the filters and
// the catalogue's name for it; and the view of a map in a window (zoom, pan, which hex is under a
// pixel). Flat-topped hexes in columns, 0101 at the top left, every even column half a hex lower,
// measured in map units (y downwards). Pure: no GL, no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvane/generation/star.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// A hex's circumradius in map units; the grid and every glyph are measured against it.
constexpr double kHexSide = 40;
// From one row's centres to the next: the square root of 3 (to a double's precision) sides.
constexpr double kHexRowStep = 1.7320508075688772 * kHexSide;

struct MapPoint {
  double x;
  double y;
};

// Where a hex's glyphs lie, in units from its centre: the star's disc (no disc is larger than 9)
// and a cluster's three discs around that point.
constexpr MapPoint kMapStarAt = {-13, -12};
constexpr MapPoint kClusterDiscs[] = {{-4.5, 3}, {4.5, 3}, {0, -4.5}};
constexpr double kClusterDiscRadius = 3.5;

// Where a hex's centre lies, and how large the whole map is (its margin included).
MapPoint hexCentre(const Hex& hex);
// The six corners of the hex centred on `centre`: the left one first, then round through the two
// above (y grows downwards), the right one and the two below.
std::array<MapPoint, 6> hexCorners(MapPoint centre);
MapPoint mapExtent(const SectorSize& size);

// How a system's star is drawn: a disc in its colour, three small discs for a cluster, a dashed
// ring for a phenomenon or any system without a colour.
enum class StarGlyph { Disc, Cluster, Ring };

// The disc's radius for a star class: the hotter, the larger.
double discRadius(char starClass);
// The letters of the traits any reported slot of `star` has (E, O, W, L, S, in that order).
std::string worldMarks(const Star& star);

struct MapColour {
  float r = 0;
  float g = 0;
  float b = 0;
};

struct MapHex {
  Hex hex;
  int32_t key = 0;
  MapPoint centre{0, 0};
  StarGlyph glyph = StarGlyph::Ring;
  double radius = 0;   // the disc's, or the ring's
  MapColour colour;    // the disc's; a cluster without a colour of its own is grey
  int32_t slots = 0;   // reported slots
  std::string marks;   // world marks
  bool passes = true;  // passes the filters (every hex passes an empty one)
  std::string name;    // the catalogue's name, UTF-8; empty: none
};

class HexMap {
 public:
  // Rolls every hex of `sector` (at most 9801 systems, a moment's work) and judges it by `filter`.
  HexMap(const Sector& sector, const Filter& filter);

  const Sector& sector() const { return sector_; }
  // Different for every map made (a copy keeps it): what a drawer's lists were built from.
  uint64_t id() const { return id_; }
  MapPoint extent() const { return mapExtent(sector_.size()); }
  // In hex order (key order).
  const std::vector<MapHex>& hexes() const { return hexes_; }
  const MapHex& at(const Hex& hex) const;

  // The catalogue's names of the sector's systems by key; keys outside the sector are ignored
  // and a hex not named has none.
  void setNames(const std::map<int32_t, std::string>& names);

  // The hex whose outline holds `point`, or nothing outside every hex.
  std::optional<Hex> hexAt(MapPoint point) const;

 private:
  Sector sector_;
  uint64_t id_;
  std::vector<MapHex> hexes_;
};

// `name` cut to `most` characters as a reader counts them (a letter with its accents is one),
// an ellipsis (U+2026) in place of the rest; whole when it is no longer. Never cuts inside a
// character; `most` below 2 leaves nothing, since an ellipsis alone says nothing.
std::string cutName(const std::string& name, std::size_t most);

// A map in a window of `width` x `height` pixels (y downwards, as the mouse reports it), below a
// caption along the top: at zoom 1 the whole map fits under it, centred; zooming in keeps the point
// under the pointer where it is, and the map never leaves more of the window empty than it must.
class MapView {
 public:
  // The most a hex may grow across, in pixels: beyond that nothing more is readable.
  static constexpr double kMostHexPixels = 320;
  // The strip along the top of the window that the map leaves to its caption.
  static constexpr int kCaptionPixels = 20;

  MapView() = default;
  MapView(MapPoint extent, int width, int height);

  // A new window size keeps the zoom and the point in the middle.
  void resize(int width, int height);
  // Each notch away from the user zooms in by a quarter, around the pixel (px, py).
  void zoomAt(int notches, double px, double py);
  // Moves the map with the pointer by (dx, dy) pixels.
  void panBy(double dx, double dy);
  // Scrolls the least that brings the whole of `hex` into the window.
  void reveal(const Hex& hex);

  double zoom() const { return zoom_; }
  double pixelsPerUnit() const { return fit_ * zoom_; }
  int width() const { return width_; }
  int height() const { return height_; }
  MapPoint toPixel(MapPoint unit) const;
  MapPoint toUnit(double px, double py) const;

 private:
  void clamp();
  double mapMiddleY() const { return height_ - mapHeight_ / 2; }

  MapPoint extent_{1, 1};
  int width_ = 1;
  int height_ = 1;
  double mapHeight_ = 1;  // under the caption
  double fit_ = 1;        // pixels per unit at zoom 1
  double zoom_ = 1;
  MapPoint middle_{0.5, 0.5};  // the map point at the window's middle
};

}  // namespace orvane
