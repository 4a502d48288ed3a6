#include "orvane/survey/hex_map.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "orbit_diagram.h"
#include "orvane/generation/star_colour.h"
#include "page_text.h"

namespace orvane {
namespace {

constexpr double kColumnStep = 1.5 * kHexSide;
constexpr double kMargin = 4;

struct ClassDisc {
  char starClass;
  double radius;
};
constexpr ClassDisc kClassDiscs[] = {
    {'O', 9}, {'B', 8.5}, {'F', 7.5}, {'G', 7}, {'K', 6.5}, {'M', 6}, {'N', 4.5}, {'P', 8},
};

// A cluster has no colour of its own; its discs are grey, so that they read as stars.
constexpr MapColour kClusterGrey = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};

// Each notch of the wheel.
constexpr double kZoomPerNotch = 1.25;

// Inside the outline of a flat-topped hex centred on the origin.
bool insideHex(double dx, double dy) {
  const double half = kHexRowStep / 2;
  dx = std::abs(dx);
  dy = std::abs(dy);
  return dy <= half && std::sqrt(3.0) * dx + dy <= kHexRowStep;
}

}  // namespace

MapPoint hexCentre(const Hex& hex) {
  const double shift = hex.column % 2 == 0 ? kHexRowStep / 2 : 0;
  return {kMargin + kHexSide + (hex.column - 1) * kColumnStep,
          kMargin + kHexRowStep / 2 + (hex.row - 1) * kHexRowStep + shift};
}

std::array<MapPoint, 6> hexCorners(MapPoint c) {
  const double h = kHexRowStep / 2;
  return {{{c.x - kHexSide, c.y},
           {c.x - kHexSide / 2, c.y - h},
           {c.x + kHexSide / 2, c.y - h},
           {c.x + kHexSide, c.y},
           {c.x + kHexSide / 2, c.y + h},
           {c.x - kHexSide / 2, c.y + h}}};
}

MapPoint mapExtent(const SectorSize& size) {
  const double shift = size.columns > 1 ? kHexRowStep / 2 : 0;
  return {2 * kMargin + 2 * kHexSide + (size.columns - 1) * kColumnStep,
          2 * kMargin + size.rows * kHexRowStep + shift};
}

double discRadius(char starClass) {
  for (const ClassDisc& d : kClassDiscs) {
    if (d.starClass == starClass) return d.radius;
  }
  return 7;
}

std::string worldMarks(const Star& star) {
  uint32_t traits = 0;
  const int32_t slots = reportedSlots(star);
  for (int32_t i = 0; i < slots; ++i) traits |= traitsOf(star.planets[static_cast<std::size_t>(i)]);
  std::string letters;
  for (const html::TraitMark& t : html::kTraitMarks) {
    if ((traits & t.trait) != 0) letters += t.letter;
  }
  return letters;
}

HexMap::HexMap(const Sector& sector, const Filter& filter) : sector_(sector) {
  static std::atomic<uint64_t> made{0};
  id_ = ++made;
  hexes_.reserve(static_cast<std::size_t>(sector.hexCount()));
  for (int column = 1; column <= sector.size().columns; ++column) {
    for (int row = 1; row <= sector.size().rows; ++row) {
      MapHex h;
      h.hex = {column, row};
      h.key = sector.keyOf(h.hex);
      h.centre = hexCentre(h.hex);
      // A star keeps what a generation does not roll: each hex starts from a fresh one, as the
      // viewer shows it.
      Star star;
      star.regenerate(h.key, nullptr);
      const std::optional<StarRgb> rgb = starRgb(star.colourIndex);
      h.radius = discRadius(star.starClass);
      if (star.starClass == 'C') {
        h.glyph = StarGlyph::Cluster;
        h.colour = rgb ? MapColour{rgb->r, rgb->g, rgb->b} : kClusterGrey;
      } else if (rgb) {
        h.glyph = StarGlyph::Disc;
        h.colour = {rgb->r, rgb->g, rgb->b};
      }
      h.slots = reportedSlots(star);
      h.marks = worldMarks(star);
      h.passes = filter.matches(star);
      hexes_.push_back(std::move(h));
    }
  }
}

const MapHex& HexMap::at(const Hex& hex) const {
  return hexes_[static_cast<std::size_t>(sector_.keyOf(hex) - sector_.first())];
}

void HexMap::setNames(const std::map<int32_t, std::string>& names) {
  for (MapHex& h : hexes_) {
    const auto found = names.find(h.key);
    h.name = found == names.end() ? std::string() : found->second;
  }
}

std::optional<Hex> HexMap::hexAt(MapPoint point) const {
  // The column and row the point would be in were hexes rectangles; the hex that holds it is
  // that one or a neighbour.
  const int column = static_cast<int>(std::floor((point.x - kMargin) / kColumnStep)) + 1;
  const int row = static_cast<int>(std::floor((point.y - kMargin) / kHexRowStep)) + 1;
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      const Hex hex{c, r};
      if (!sector_.contains(hex)) continue;
      const MapPoint centre = hexCentre(hex);
      if (insideHex(point.x - centre.x, point.y - centre.y)) return hex;
    }
  }
  return std::nullopt;
}

std::string cutName(const std::string& name, std::size_t most) {
  if (html::characters(name).size() <= most) return name;
  if (most < 2) return {};
  return html::cutToCharacters(name, most - 1);
}

MapView::MapView(MapPoint extent, int width, int height) : extent_(extent) {
  middle_ = {extent.x / 2, extent.y / 2};
  resize(width, height);
}

void MapView::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  mapHeight_ = std::max(height_ - kCaptionPixels, 1);
  fit_ = std::min(width_ / extent_.x, mapHeight_ / extent_.y);
  clamp();
}

void MapView::zoomAt(int notches, double px, double py) {
  const MapPoint held = toUnit(px, py);
  const double most = std::max(1.0, kMostHexPixels / (2 * kHexSide) / fit_);
  zoom_ = std::clamp(zoom_ * std::pow(kZoomPerNotch, notches), 1.0, most);
  // The point under the pointer stays there.
  const double s = pixelsPerUnit();
  middle_ = {held.x - (px - width_ / 2.0) / s, held.y - (py - mapMiddleY()) / s};
  clamp();
}

void MapView::panBy(double dx, double dy) {
  const double s = pixelsPerUnit();
  middle_.x -= dx / s;
  middle_.y -= dy / s;
  clamp();
}

void MapView::reveal(const Hex& hex) {
  const MapPoint c = hexCentre(hex);
  const double s = pixelsPerUnit();
  // Half the window less half a hex, in units, on either side of the middle: the whole hex shows.
  const double roomX = std::max(0.0, width_ / 2.0 / s - kHexSide);
  const double roomY = std::max(0.0, mapHeight_ / 2.0 / s - kHexSide);
  middle_.x = std::clamp(middle_.x, c.x - roomX, c.x + roomX);
  middle_.y = std::clamp(middle_.y, c.y - roomY, c.y + roomY);
  clamp();
}

MapPoint MapView::toPixel(MapPoint unit) const {
  const double s = pixelsPerUnit();
  return {width_ / 2.0 + (unit.x - middle_.x) * s, mapMiddleY() + (unit.y - middle_.y) * s};
}

MapPoint MapView::toUnit(double px, double py) const {
  const double s = pixelsPerUnit();
  return {middle_.x + (px - width_ / 2.0) / s, middle_.y + (py - mapMiddleY()) / s};
}

void MapView::clamp() {
  // Along each axis: a map narrower than the window stays centred, a wider one keeps the
  // window covered.
  const double s = pixelsPerUnit();
  const auto axis = [](double middle, double extent, double halfWindow) {
    if (extent <= 2 * halfWindow) return extent / 2;
    return std::clamp(middle, halfWindow, extent - halfWindow);
  };
  middle_.x = axis(middle_.x, extent_.x, width_ / 2.0 / s);
  middle_.y = axis(middle_.y, extent_.y, mapHeight_ / 2.0 / s);
}

}  // namespace orvane
