// What the keys mean: the key table applied once per pass of the main loop, over the key-state
// array and the view state. Pure: no window, no GL, no generation; the actions that reach
// further (the system, the clipboard, the screen mode, a picture file) come back as requests.
#pragma once

#include "orvane/controls/bindings.h"
#include "orvane/controls/view_state.h"

namespace orvane {

struct Controls {
  KeyStates keys{};              // set and cleared by key events (through pressKey / releaseKey)
  KeyStates latches{};           // one per latched key: set while the press has been acted on
  KeyStates unseen{};            // pressed since the key table last ran
  KeyStates releaseAfterPass{};  // released before the key table saw the press
  // Ctrl or Shift was down when the key went down. Chords are judged at the press: Ctrl may well
  // be released before the pass that acts on the key.
  KeyStates controlAtPress{};
  KeyStates shiftAtPress{};
};

// Key events. A press and its release can both arrive before the next pass that applies the
// keys (a quick tap while a frame, a regeneration or a new window takes its time); the key then
// stays down for that one pass, so that no press is lost.
void pressKey(Controls& controls, Key key);
void releaseKey(Controls& controls, Key key);

// Applies the key table (keys/bindings.h) once, in its order. Latched keys act once per press; held
// keys act on every call while down; one-shot keys clear their own state entry, then act (so they
// repeat only with the keyboard's auto-repeat).
KeyRequests applyKeys(Controls& controls, ViewState& view);

// Escape ends the loop only while the window is active.
bool escapeEndsLoop(const Controls& controls, bool active);

// True when the next pass would draw the same picture as the last one: no rotation, and no key
// down that acts on its own (held keys, one-shot keys, Escape). Call after applyKeys.
bool isStill(const Controls& controls, const ViewState& view);

// The frames the loop still owes the window before it may leave a still picture standing. A
// frame's text is textured and lit with what the frame before it left bound and current, so after
// a change the first frame can still differ from the picture continuous drawing settles on; the
// second one is that picture.
class FrameDebt {
 public:
  void changed() { owed_ = kFramesAfterChange; }
  void drawn() {
    if (owed_ > 0) --owed_;
  }
  bool due() const { return owed_ > 0; }
  // True when the next frame drawn is the settled picture (the last one owed, or none is owed).
  bool settlesWithThisFrame() const { return owed_ <= 1; }

 private:
  static constexpr int kFramesAfterChange = 2;
  int owed_ = kFramesAfterChange;
};

}  // namespace orvane
