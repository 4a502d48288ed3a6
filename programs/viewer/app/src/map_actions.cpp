/*
 * Runs the sector map overlay. While it is up, it takes every key except F1, F10, Control and
 * Shift. W, A, S and D move a highlighted hex, and Return or a click shows that hex's system
 * through the context. The map is built from the sector and filter on the first open and is kept
 * for later opens. Press, drag and release share pressed_ and dragging_, so a release counts as a
 * click only when the pointer never left kClickSlopPixels of the press.
 */
#include "app/map_actions.h"

#include <cstdlib>

namespace orvane {
namespace {

bool keepsItsMeaning(Key key) {
  return key == Key::F1 || key == Key::F10 || key == Key::Control || key == Key::Shift;
}

}  // namespace

bool MapActions::keyDown(Key key) {
  if (!up_) {
    // While closed, only Tab is taken; any other key is left to the caller.
    if (key != Key::Tab) return false;
    open();
    return true;
  }
  // Returning false hands these keys back to the caller even while the map is up.
  if (keepsItsMeaning(key)) return false;
  switch (key) {
    case Key::Tab:
    case Key::Escape:
      close();
      break;
    case Key::W:
      move(HexMove::Up);
      break;
    case Key::S:
      move(HexMove::Down);
      break;
    case Key::A:
      move(HexMove::Left);
      break;
    case Key::D:
      move(HexMove::Right);
      break;
    case Key::Return:
      show(highlight_);
      break;
    case Key::H:
      help_ = !help_;
      context_.redraw();
      break;
    default:
      break;
  }
  return true;
}

void MapActions::open() {
  if (!sector_) {
    context_.status().tell(
        "Tab shows the map of a sector, and there is none; start orvane with --sector KEY");
    return;
  }
  if (!map_) {
    map_.emplace(*sector_, filter_);
    // The new view keeps the old view's width and height, so a size already fitted carries over.
    view_ = MapView(map_->extent(), view_.width(), view_.height());
  }
  // The shown system's hex, or the first one when the system shown is not the sector's.
  highlight_ = sector_->hexOf(context_.shown().key).value_or(Hex{1, 1});
  view_.reveal(highlight_);
  up_ = true;
  help_ = false;
  pressed_ = dragging_ = false;
  context_.redraw();
}

void MapActions::close() {
  up_ = false;
  help_ = false;
  context_.redraw();
}

void MapActions::move(HexMove move) {
  // A step the sector refuses keeps the highlight where it is and tells the reason.
  const SectorStep to = moveInSector(*sector_, sector_->keyOf(highlight_), move);
  if (!to.key) {
    context_.status().tell(to.why);
    return;
  }
  highlight_ = *sector_->hexOf(*to.key);
  view_.reveal(highlight_);
  context_.redraw();
}

void MapActions::show(const Hex& hex) {
  close();
  const int32_t key = sector_->keyOf(hex);
  // As W, A, S and D show a hex; the hex on screen already is left as it is.
  if (key != context_.shown().key) context_.showKey(key, History::Keep);
}

void MapActions::press(MousePoint at) {
  if (!up_) return;
  pressed_ = true;
  dragging_ = false;
  pressedAt_ = last_ = at;
}

void MapActions::drag(MousePoint at) {
  if (!up_ || !pressed_) return;
  // Until a drag starts, motion within the slop on both axes is ignored. After that, every motion
  // pans by the change since the last point.
  if (!dragging_ && std::abs(at.x - pressedAt_.x) <= kClickSlopPixels &&
      std::abs(at.y - pressedAt_.y) <= kClickSlopPixels) {
    return;
  }
  dragging_ = true;
  view_.panBy(at.x - last_.x, at.y - last_.y);
  last_ = at;
  context_.redraw();
}

void MapActions::release(MousePoint at) {
  // This is computed before the flags are reset, so a drag or a press on a closed map ends without
  // choosing a hex.
  const bool click = up_ && pressed_ && !dragging_;
  pressed_ = dragging_ = false;
  if (!click) return;
  // Through the middle of the pixel clicked.
  if (const std::optional<Hex> hex = map_->hexAt(view_.toUnit(at.x + 0.5, at.y + 0.5))) show(*hex);
}

void MapActions::wheel(int notches, MousePoint at) {
  if (!up_) return;
  view_.zoomAt(notches, at.x + 0.5, at.y + 0.5);
  context_.redraw();
}

void MapActions::setNames(const std::map<int32_t, std::string>& names) {
  if (!map_) return;
  map_->setNames(names);
  context_.redraw();
}

void MapActions::fit(int width, int height) {
  // The view is resized only when the size differs, so an unchanged window leaves it as it is.
  if (width == view_.width() && height == view_.height()) return;
  view_.resize(width, height);
}

MapMarks MapActions::marks() const {
  MapMarks marks;
  marks.highlight = highlight_;
  marks.shown = sector_ ? sector_->hexOf(context_.shown().key) : std::nullopt;
  marks.help = help_;
  return marks;
}

}  // namespace orvane
