// The viewer's only loop: one window event per pass, or else a frame and the key table. It owns
// what the keys reach beyond the view: the systems shown before, the clipboard, picture files.
#pragma once

#include "app/controls.h"
#include "app/history.h"
#include "app/match_search.h"
#include "app/mouse.h"
#include "app/sector_walk.h"
#include "app/viewer_window.h"
#include "orvane/controls/view_state.h"
#include "orvane/cli/command_line.h"
#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// The exit codes of a run: the statuses every program shares.
enum ExitCode { kExitOk = kDone, kExitFailure = kFailed, kExitUsage = kBadUsage };

// What N and Shift+N look for: the filters of the command line (none: every key passes), and
// how many workers scan for them.
struct StepSettings {
  Filter filter;
  int jobs = 1;
  // With a sector, N and Shift+N step through its hexes, W, S, A and D move between them.
  std::optional<Sector> sector;
};

class MainLoop {
 public:
  MainLoop(Star& star, ViewerWindow& window, StepSettings stepping = {});

  // Before run: the first system is still to be found, the first key from `key` on whose system
  // passes the filters, and shown (and printed) when found. Until then the star shows whatever
  // it holds.
  void searchFirstFrom(int32_t key);

  // Runs until the window is closed or Escape is pressed while the window is active (kExitOk),
  // or until re-creating the window fails (kExitFailure). A search still running is stopped.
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
  // The system of `key` as Ctrl+V shows it: a fresh record, traced and reported on stdout (and
  // flushed), the system before kept for Backspace unless `keepHistory` is false.
  void showKey(int32_t key, bool keepHistory = true);
  // N (Forward) and Shift+N (Backward): the next key whose system passes the filters. While a
  // search runs, nothing.
  void step(StepDirection direction);
  // W, S, A, D: the neighbouring hex, as Ctrl+V shows a key; at the sector's edge, a line.
  void moveHex(HexMove move);
  // In a sector, the title names the hex shown.
  void titleTheHex();
  // Once a pass: a search that has ended is shown (or said to have found nothing), one still
  // running has its progress in the title.
  void followSearch();
  // Another system is shown while a search runs: the search no longer has a place to start from.
  void dropSearch();
  // F10: the picture just drawn (and now on screen) into a PNG file in the current folder.
  void savePicture(const PixelImage& picture);

  Star& star_;
  ViewerWindow& window_;
  ViewState view_;
  ViewState drawnView_;  // the state the picture on screen was drawn with (before its advance)
  Controls controls_;
  MouseGesture mouse_;
  SystemHistory history_;
  StepSettings stepping_;
  MatchSearch search_;
  bool searchingFirst_ = false;  // the running search is the start's, not a step's
  int32_t searchFrom_ = 0;       // the key the running search started from
  // When the title last showed the search's progress (platform milliseconds): a busy loop passes
  // here every frame, and the title need not change that often.
  unsigned searchTitleMs_ = 0;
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
  int loop();
};

}  // namespace orvane
