// The viewer's only loop: one window event per pass, or else a frame and the key table.
#pragma once

#include "app/controls.h"
#include "app/viewer_window.h"
#include "orvane/generation/star.h"
#include "view_state.h"

namespace orvane {

// The exit codes of a run.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

class MainLoop {
 public:
  MainLoop(Star& star, ViewerWindow& window) : star_(star), window_(window) {}

  // Runs until the window is closed or Escape is pressed while the window is active (kExitOk),
  // or until re-creating the window fails (kExitFailure).
  int run();

 private:
  // False when the event ends the loop.
  bool handle(const InputEvent& event);
  // Applies the key table and carries out what it asks. False when the window is lost.
  bool applyPass();
  // Waits instead of drawing a frame identical to the last one. False when the event that
  // ends the wait ends the loop.
  bool idle();

  Star& star_;
  ViewerWindow& window_;
  ViewState view_;
  Controls controls_;
  bool active_ = true;
  FrameDebt frames_;  // until paid, the window does not show the settled picture yet
  // Until then frames are drawn on every pass, as if nothing could be still: after a window is
  // made or changed, the window manager may still resize it without a size event reaching us.
  unsigned settleUntilMs_ = 0;
  void unsettle();
  bool settling() const;
};

}  // namespace orvane
