#include "app/mouse.h"

#include <cstdlib>

namespace orvane {

void MouseGesture::press(MousePoint at) {
  pressed_ = true;
  dragging_ = false;
  start_ = at;
  last_ = at;
}

bool MouseGesture::drag(MousePoint at, int windowWidth, ViewState& view) {
  if (!pressed_) return false;
  if (!dragging_) {
    if (std::abs(at.x - start_.x) <= kClickSlopPixels &&
        std::abs(at.y - start_.y) <= kClickSlopPixels) {
      return false;
    }
    dragging_ = true;
  }
  const int dx = at.x - last_.x;
  const int dy = at.y - last_.y;
  last_ = at;
  if (dx == 0 && dy == 0) return false;
  const float degreesPerPixel = 180.0f / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  // Grabbing the system: its near side follows the pointer, right and down.
  view.yRotation += static_cast<float>(dx) * degreesPerPixel;
  view.xRotation += static_cast<float>(dy) * degreesPerPixel;
  return true;
}

std::optional<MousePoint> MouseGesture::release(MousePoint at) {
  const bool click = pressed_ && !dragging_;
  pressed_ = false;
  dragging_ = false;
  if (!click) return std::nullopt;
  return at;
}

void zoomByWheel(int notches, ViewState& view) {
  // Whole key steps, so that wheel and keys reach the same zoom values.
  const float step = notches > 0 ? 1.0f : -1.0f;
  const int steps = std::abs(notches) * kZoomStepsPerNotch;
  for (int i = 0; i < steps; ++i) view.zoom += step;
}

}  // namespace orvane
