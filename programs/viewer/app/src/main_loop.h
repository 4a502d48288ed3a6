// The viewer's only loop: one window event per pass, or else a frame and the key table. It hands
// each key to the concern that owns it (searching, the sector, the catalogue, the clipboard,
// pictures), draws, and keeps the system on screen: Enter's roll, Backspace's way back and every
// other system shown in its place go through here.
#pragma once

#include <cstdint>
#include <string>

#include "app/action_context.h"
#include "app/catalogue_actions.h"
#include "clipboard_actions.h"
#include "app/controls.h"
#include "app/history.h"
#include "app/map_actions.h"
#include "app/mouse.h"
#include "app/picture_actions.h"
#include "app/search_actions.h"
#include "app/sector_actions.h"
#include "app/status_channel.h"
#include "app/viewer_catalogue.h"
#include "viewer_window.h"
#include "orvane/cli/status.h"
#include "orvane/controls/view_state.h"
#include "orvane/generation/star.h"
#include "platform/input.h"

namespace orvane {

class MainLoop final : private ActionContext {
 public:
  // May be made before the window is: the title it sets is kept for the window. Opens the
  // catalogue on its own thread; what it has to say comes with the first passes. Every line for the user goes to `status`,
  // whose window line the loop draws.
  MainLoop(Star& star, ViewerWindow& window, ViewerCatalogue& catalogue, StatusChannel& status,
           StepSettings stepping = {});
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;
  ~MainLoop();

  // Before run: the first system is still to be found, the first key from `key` on whose system
  // passes the filters, and shown (and printed) when found. Until then the star shows whatever
  // it holds.
  void searchFirstFrom(int32_t key) { search_.searchFirstFrom(key); }

  // Runs until the window is closed or Escape is pressed while the window is active (kDone),
  // or until re-creating the window fails (kFailed). A search still running is stopped.
  Status run();

 private:
  Status loop();
  // False when the event ends the loop.
  bool handle(const InputEvent& event);
  // Applies the key table and hands what it asks to the concern that owns it. False when the
  // window is lost.
  bool applyPass();
  // Waits instead of drawing a frame identical to the last one. False when the event that
  // ends the wait ends the loop.
  bool idle();
  // Frames are drawn on every pass for a while, as if nothing could be still: after a window is
  // made or changed, the window manager may still resize it without a size event reaching us.
  void unsettle();
  bool settling() const;

  // A key the loop hands to a concern before the key table (the map, the name editor); true
  // when one took it.
  bool keyForLoop(const InputEvent& event);
  // The view as the idle test sees it: behind the map nothing turns.
  ViewState stillView() const;
  // A frame of the sector's map, read into `picture` when given.
  void drawMap(PixelImage* picture);
  // Selects the body drawn under a click; a click on empty space changes nothing.
  void select(MousePoint at);
  // Enter: a new system from the clock, the one before kept for Backspace once per press.
  void roll(bool firstPassOfPress);
  // Backspace: the system shown before the last roll or paste, as it was; nothing printed.
  void goBack();
  // After any change of the shown system, or of what the catalogue knows of it: the title and
  // the corner line name its hex in a sector and its name when it is catalogued.
  void systemShown();
  // A running search's progress while it shows, else the shown system's own title.
  void showTitle();
  // What the window shows along its bottom.
  WindowText windowText() const;

  // What the concerns may ask of the loop.
  const Star& shown() const override { return star_; }
  void showKey(int32_t key, History history) override;
  void retitle() override { systemShown(); }
  StatusChannel& status() override { return status_; }
  void redraw() override { frames_.changed(); }
  const char* baseTitle() const override { return window_.baseTitle(); }
  unsigned now() const override;

  Star& star_;
  ViewerWindow& window_;
  StatusChannel& status_;
  const StepSettings settings_;
  ViewState view_;
  ViewState drawnView_;  // the state the picture on screen was drawn with (before its advance)
  Controls controls_;
  MouseGesture mouse_;
  SystemHistory history_;
  SearchActions search_;
  SectorActions sector_;
  MapActions map_;
  CatalogueActions catalogue_;
  ClipboardActions clipboard_;
  PictureActions pictures_;
  std::string systemTitle_;      // the shown system's own title: empty for the settings' one
  std::string corner_;           // where the shown system is, in the window's top right corner
  bool rolledLastPass_ = false;  // Enter was down in the last pass that applied the keys
  bool active_ = true;
  FrameDebt frames_;  // until paid, the window does not show the settled picture yet
  unsigned settleUntilMs_ = 0;  // until then, see unsettle()
  // For tests only (ORVANE_REPORT_FRAMES in the environment): every key press first writes the
  // frames drawn so far to stderr, and whether more are owed, so a test can prove that something
  // drew nothing once the viewer has got past it.
  bool reportFrames_ = false;
  unsigned long framesDrawn_ = 0;
};

}  // namespace orvane
