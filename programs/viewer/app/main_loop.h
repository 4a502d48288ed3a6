// The viewer's only loop: one window event per pass, or else a frame and the key table. It owns
// what the keys reach beyond the view: the systems shown before, the clipboard, picture files,
// the catalogue's name editor and the message line along the bottom of the window.
#pragma once

#include "app/controls.h"
#include "app/history.h"
#include "app/match_search.h"
#include "app/mouse.h"
#include "app/name_editor.h"
#include "app/viewer_catalogue.h"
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
  // May be made before the window is: the title it sets is kept for the window. Says at once
  // what the catalogue had to say when it was opened.
  MainLoop(Star& star, ViewerWindow& window, ViewerCatalogue& catalogue,
           StepSettings stepping = {});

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

  // After any change of the shown system: the title names it when it is catalogued, else its
  // hex in a sector.
  void systemShown();
  // B: the name editor on the shown system, unless the catalogue cannot be used.
  void openEditor();
  // A key pressed while the editor is open: it types, deletes, saves or cancels, nothing else.
  void edit(const InputEvent& event);
  // Enter in the editor: the name into the catalogue. The editor stays open when that fails.
  void saveName();
  // ] (forward) and [: the next or previous catalogued system, shown as Ctrl+V shows a key.
  void stepCatalogue(bool forward);
  // A line on stderr (after the program's name) and in the window's message line for a while.
  void tell(const std::string& line);
  // Everything the catalogue has to say, told.
  void tellCatalogue();
  // The message line goes once its time is up.
  void expireMessage();
  // What the window shows along its bottom.
  WindowText windowText() const;

  Star& star_;
  ViewerWindow& window_;
  ViewerCatalogue& catalogue_;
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
  bool searchTitleShown_ = false;
  std::string systemTitle_;  // the shown system's own title: empty for the settings' one
  NameEditor editor_;
  // Keys that went down while the editor was open: their auto-repeats, until they are released,
  // still belong to it (a long press of Enter that saved a name rolls nothing afterwards).
  KeyStates keysOfEditor_{};
  std::string message_;          // the message line; empty: none
  unsigned messageUntilMs_ = 0;  // when it goes (platform milliseconds)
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
