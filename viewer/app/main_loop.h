// The viewer's only loop: one window event per pass, or else a frame and the key table. It owns
// what the keys reach beyond the view: the systems shown before, the clipboard, picture files.
#pragma once

#include "app/controls.h"
#include "app/history.h"
#include "app/mouse.h"
#include "app/viewer_window.h"
#include "orvane/cli/command_line.h"
#include "orvane/generation/star.h"
#include "render/view_state.h"

namespace orvane {

// The exit codes of a run: the statuses every program shares.
enum ExitCode { kExitOk = cli::kDone, kExitFailure = cli::kFailed, kExitUsage = cli::kBadUsage };

class MainLoop {
 public:
  MainLoop(Star& star, ViewerWindow& window);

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

  // Selects the body drawn under a click; a click on empty space changes nothing.
  void select(MousePoint at);
  // Backspace: the system shown before the last roll or paste, as it was; nothing printed.
  void goBack();
  // Ctrl+V: a fresh system from the key on the clipboard, traced and reported as at start-up.
  void pasteKey();
  // Ctrl+C: the shown system's key, as decimal text.
  void copyKey();
  // F10: the picture just drawn (and now on screen) into a PNG file in the current folder.
  void savePicture(const PixelImage& picture);

  Star& star_;
  ViewerWindow& window_;
  ViewState view_;
  ViewState drawnView_;  // the state the picture on screen was drawn with (before its advance)
  Controls controls_;
  MouseGesture mouse_;
  SystemHistory history_;
  bool rolledLastPass_ = false;  // Enter was down in the last pass that applied the keys
  bool pictureWanted_ = false;   // F10 pressed; taken from the next settled frame
  bool active_ = true;
  FrameDebt frames_;  // until paid, the window does not show the settled picture yet
  // Until then frames are drawn on every pass, as if nothing could be still: after a window is
  // made or changed, the window manager may still resize it without a size event reaching us.
  unsigned settleUntilMs_ = 0;
  // For tests only (ORVANE_REPORT_FRAMES in the environment): every key press first writes the
  // frames drawn so far to stderr, and whether more are owed, so a test can prove that something
  // drew nothing once the viewer has got past it.
  bool reportFrames_ = false;
  unsigned long framesDrawn_ = 0;
  void unsettle();
  bool settling() const;
};

}  // namespace orvane
