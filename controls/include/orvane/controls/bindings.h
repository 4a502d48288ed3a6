// The one key table: for every key and mouse action, what it does to the view, how it repeats,
// the modifier it needs, its name in the README and its line in the help overlay. The platform
// reports only the keys bound here, the controls apply the rows, the overlay lists them.
// Pure C++: no SDL, no GL.
#pragma once

#include <array>
#include <vector>

#include "orvane/controls/key.h"
#include "orvane/controls/view_state.h"

namespace orvane {

// What a pass asks of the loop beyond the view state. The loop carries them out in this order.
struct KeyRequests {
  bool regenerate = false;        // Enter: roll a new system from the clock
  bool goBack = false;            // Backspace: the system shown before the last roll or paste
  bool pasteKey = false;          // Ctrl+V: show the system of the key on the clipboard
  bool copyKey = false;           // Ctrl+C: put the shown system's key on the clipboard
  bool toggleFullscreen = false;  // F1: re-create the window in the other mode
  bool savePicture = false;       // F10: save the settled picture as a PNG file
  // N: show the next key whose system passes the filters; Shift+N: the one before.
  bool nextMatch = false;
  bool previousMatch = false;
  // ] and [: show the next or previous system in the catalogue, in key order.
  bool nextCatalogued = false;
  bool previousCatalogued = false;
  // W, S, A, D: in a sector, the hex above, below, to the left, to the right.
  bool hexUp = false;
  bool hexDown = false;
  bool hexLeft = false;
  bool hexRight = false;
  bool viewChanged = false;  // some key acted: the next frame differs from the last
};

enum class KeyKind {
  Latched,  // acts once per press
  Held,     // acts on every pass while down
  OneShot,  // acts once per press and once per keyboard auto-repeat
  Loop,     // read by the main loop itself (Escape, B), not by the key table's pass
  Mouse,    // not a key: listed for the README and the overlay only
};

// The modifiers a row needs, judged when the key went down. A press that matches no row of its
// key is used up all the same.
enum class Chord {
  Any,      // whatever else is held
  Plain,    // neither Ctrl nor Shift
  Control,  // Ctrl held
  Shift,    // Shift held
};

using KeyAction = void (*)(ViewState&, KeyRequests&);

struct KeyBinding {
  Key key;
  const char* name;  // as the README's key table names it ("Page Up", "Ctrl+C", "drag")
  KeyKind kind;
  Chord chord;
  KeyAction action;  // null for Loop and Mouse rows
  // The overlay's line; a null `helpInput` means the row is described by the line above it.
  const char* helpInput;
  const char* helpDoes;
};

// In the order the actions are applied within a pass and the overlay lists them.
extern const std::array<KeyBinding, 35> kKeyBindings;

// True for a key that some row binds, and for Ctrl and Shift when some row needs them.
bool isBound(Key key);

struct HelpLine {
  const char* input;  // the key or mouse action
  const char* does;
};
// The overlay's lines, in table order.
std::vector<HelpLine> helpLines();

}  // namespace orvane
