// The sector's map drawn in GL: the hexes, their stars and counts in display lists built once per
// map, then laid over the window through a MapView; the highlight, the shown hex, the names and
// the caption are drawn on top each frame. GL only, no window system.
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
  void draw(const HexMap& map, const MapView& view, const MapMarks& marks,
            const FontLists& fonts);

 private:
  void build(const HexMap& map, const FontLists& fonts);
  void release();

  uint64_t builtFor_ = 0;  // HexMap::id() of the lists, 0 when none
  GLuint shapes_ = 0;      // outlines and stars
  GLuint numbers_ = 0;     // hex numbers
  GLuint counts_ = 0;      // slot counts and world marks
};

}  // namespace orvane
