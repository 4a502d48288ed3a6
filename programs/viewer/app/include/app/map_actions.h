// Tab in a sector: the sector's map over the whole window. While it is up it takes the keys and
// the mouse: W, S, A and D move a highlight between hexes as they move the scene, Enter or a
// click shows the highlighted (or clicked) system and goes back to the scene, Tab or Escape go
// back without moving, H lists these keys, the wheel zooms and a drag pans. The map is made
// once, the first time it is asked for (the sector and the filters do not change while the
// viewer runs). No window, no GL: the loop draws what this holds.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/action_context.h"
#include "app/mouse.h"
#include "app/sector_walk.h"
#include "orvane/controls/key.h"
#include "orvane/render/map_painter.h"
#include "orvane/survey/hex_map.h"
#include "orvane/survey/sector.h"

namespace orvane {

class MapActions {
 public:
  MapActions(ActionContext& context, const std::optional<Sector>& sector, const Filter& filter)
      : context_(context), sector_(sector), filter_(filter) {}

  bool up() const { return up_; }

  // A key press. True when the map took it: Tab, and while the map is up every key but F1, F10,
  // Ctrl and Shift, which keep their meaning (a new window, a picture of the map).
  bool keyDown(Key key);

  // The left button and the wheel over the map, at drawable pixels (y downwards).
  void press(MousePoint at);
  void drag(MousePoint at);
  void release(MousePoint at);
  void wheel(int notches, MousePoint at);

  // The catalogue's names of the sector's systems, once it gives them.
  void setNames(const std::map<int32_t, std::string>& names);

  // The drawable's size; the map is laid out to it.
  void fit(int width, int height);

  // What the loop draws while the map is up (the map exists then).
  const HexMap& map() const { return *map_; }
  const MapView& view() const { return view_; }
  MapMarks marks() const;

 private:
  void open();
  void close();
  void move(HexMove move);
  void show(const Hex& hex);

  ActionContext& context_;
  const std::optional<Sector>& sector_;
  const Filter& filter_;
  std::optional<HexMap> map_;
  MapView view_;
  bool up_ = false;
  bool help_ = false;
  Hex highlight_;
  bool pressed_ = false;
  bool dragging_ = false;
  MousePoint pressedAt_;
  MousePoint last_;
};

}  // namespace orvane
