// What stays selected when another system takes the shown one's place by a move of the viewer's
// own (W/A/S/D, N, Shift+N, [ and ], Ctrl+V, Backspace): the same slot when the new system shows
// a panel for it, else the star, so that a panel is always there after a move. Enter's roll is
// not such a move: it keeps the selection whatever it is.
#pragma once

#include "orvane/generation/star.h"

namespace orvane {

inline int selectionAfterMove(const Star& shown, int selected) {
  return selected >= 1 && selected <= shownSlots(shown) ? selected : 0;
}

}  // namespace orvane
