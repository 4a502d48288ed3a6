// What the mouse means: a left-button drag turns the view, a click (press and release without
// dragging) asks for the body under the cursor, the wheel zooms. Pure: no window, no GL.
#pragma once

#include <optional>

#include "orvane/controls/view_state.h"

namespace orvane {

// A press that moves further than this many pixels (in either direction) is a drag, not a click.
constexpr int kClickSlopPixels = 4;
// Zoom steps of Page Up / Page Down per notch of the wheel: a few notches go about as far as a
// short press of either key.
constexpr int kZoomStepsPerNotch = 2;

struct MousePoint {
  int x = 0;  // drawable pixels from the left
  int y = 0;  // ... and from the top
};

class MouseGesture {
 public:
  void press(MousePoint at);
  // Turns `view` by the motion since the last turn once the press has become a drag: a drag
  // across the whole `windowWidth` is half a turn, on either axis. Horizontal motion feeds
  // yRotation (the angle Left / Right speeds feed), vertical motion xRotation (Up / Down); the
  // speeds are left alone. True when the view changed.
  bool drag(MousePoint at, int windowWidth, ViewState& view);
  // Where the click was, when the press ends without having become a drag.
  std::optional<MousePoint> release(MousePoint at);

 private:
  bool pressed_ = false;
  bool dragging_ = false;
  MousePoint start_;
  MousePoint last_;  // where the view was last turned to
};

// Zooms as Page Down does for each notch away from the user, Page Up for each one towards.
void zoomByWheel(int notches, ViewState& view);

}  // namespace orvane
