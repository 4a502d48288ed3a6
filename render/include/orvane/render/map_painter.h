// The sector's map drawn in GL: the hexes, their stars and counts in display lists built once per
// map, laid over the window through a MapView and kept as a picture while the view stands still;
// the highlight, the shown hex, the names and the caption are drawn on top each frame. GL only,
// no window system.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/render/text.h"
#include "orvane/survey/hex_map.h"

namespace orvane {

// What a frame of the map marks besides the map itself.
struct MapMarks {
  std::optional<Hex> highlight;  // the hex Enter would show
  std::optional<Hex> shown;      // the hex whose system the scene shows
  bool help = false;             // the list of the map's keys over it
};

// The map's keys, as the help over the map lists them.
struct MapHelpLine {
  const char* input;
  const char* does;
};
extern const MapHelpLine kMapHelpLines[8];

class MapPainter {
 public:
  MapPainter() = default;
  MapPainter(const MapPainter&) = delete;
  MapPainter& operator=(const MapPainter&) = delete;
  ~MapPainter();  // deletes the lists; needs the context still current

  // Clears the frame and draws `map` through `view` (whose size is the viewport's). The lists
  // are built on the first frame of each map.
  void draw(const HexMap& map, const MapView& view, const MapMarks& marks, const FontLists& fonts);

 private:
  // What the hexes, stars, numbers and counts of a frame depend on.
  struct StillView {
    uint64_t map = 0;  // HexMap::id(), 0 for none
    int width = 0;
    int height = 0;
    double pixelsPerUnit = 0;
    MapPoint topLeft{};
    bool operator==(const StillView& o) const {
      return map == o.map && width == o.width && height == o.height &&
             pixelsPerUnit == o.pixelsPerUnit && topLeft.x == o.topLeft.x &&
             topLeft.y == o.topLeft.y;
    }
  };
  // Those parts as last drawn: while the view stands still, a frame repaints them with one
  // rectangle instead of some forty thousand small shapes, which a software renderer draws
  // slowly. A zoom, a pan or a new size draws them afresh.
  struct KeptStill {
    StillView view;  // map 0 when nothing is kept
    GLuint texture = 0;
    int width = 0;  // the texture's, a power of two at least the window's
    int height = 0;
  };

  void build(const HexMap& map, const FontLists& fonts);
  void release();
  void drawStill(const MapView& view) const;
  void keep(const StillView& still);
  void paintKept(const StillView& still) const;

  uint64_t builtFor_ = 0;   // HexMap::id() of the lists, 0 when none
  GLuint shapes_ = 0;       // outlines and stars
  GLuint roughShapes_ = 0;  // the same, with discs of fewer sides for small scales
  double largestDisc_ = 0;  // the largest disc's radius, map units
  GLuint numbers_ = 0;      // hex numbers
  GLuint counts_ = 0;       // slot counts and world marks
  KeptStill kept_;
  StillView lastStill_;  // the previous frame's
};

}  // namespace orvane
