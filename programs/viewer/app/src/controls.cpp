#include "app/controls.h"

#include <array>

namespace orvane {
namespace {

// The rows the key table's pass applies: the ones with an action.
bool actsInPass(const KeyBinding& row) { return row.action != nullptr; }

bool actsOnItsOwn(KeyKind kind) { return kind != KeyKind::Latched; }

bool chordMatches(const Controls& controls, const KeyBinding& row) {
  const bool control = at(controls.controlAtPress, row.key);
  const bool shift = at(controls.shiftAtPress, row.key);
  switch (row.chord) {
    case Chord::Any:
      return true;
    case Chord::Plain:
      return !control && !shift;
    case Chord::Control:
      return control;
    case Chord::Shift:
      return shift;
  }
  return false;
}

}  // namespace

void pressKey(Controls& controls, Key key) {
  at(controls.keys, key) = true;
  at(controls.unseen, key) = true;
  at(controls.releaseAfterPass, key) = false;
  at(controls.controlAtPress, key) = at(controls.keys, Key::Control);
  at(controls.shiftAtPress, key) = at(controls.keys, Key::Shift);
}

void releaseKey(Controls& controls, Key key) {
  if (at(controls.unseen, key)) {
    at(controls.releaseAfterPass, key) = true;
  } else {
    at(controls.keys, key) = false;
  }
}

namespace {

// Every press has now been seen by one pass; releases that waited for it take effect.
void endPass(Controls& controls) {
  for (std::size_t i = 0; i < controls.keys.size(); ++i) {
    controls.unseen[i] = false;
    if (controls.releaseAfterPass[i]) {
      controls.keys[i] = false;
      controls.releaseAfterPass[i] = false;
    }
  }
}

}  // namespace

KeyRequests applyKeys(Controls& controls, ViewState& view) {
  KeyRequests requests;
  for (const KeyBinding& row : kKeyBindings) {
    if (!actsInPass(row)) continue;
    bool& down = at(controls.keys, row.key);
    switch (row.kind) {
      case KeyKind::Latched: {
        bool& latch = at(controls.latches, row.key);
        if (!down) {
          latch = false;
          continue;
        }
        if (latch) continue;
        latch = true;
        break;
      }
      case KeyKind::Held:
      case KeyKind::OneShot:
        if (!down) continue;
        break;
      case KeyKind::Loop:
      case KeyKind::Mouse:
        continue;
    }
    if (!chordMatches(controls, row)) continue;
    row.action(view, requests);
    requests.viewChanged = true;
  }
  // One-shot presses are used up once every row of their key has had its look, matched or not.
  for (const KeyBinding& row : kKeyBindings) {
    if (row.kind == KeyKind::OneShot) at(controls.keys, row.key) = false;
  }
  endPass(controls);
  return requests;
}

bool escapeEndsLoop(const Controls& controls, bool active) {
  return active && at(controls.keys, Key::Escape);
}

bool isStill(const Controls& controls, const ViewState& view) {
  if (view.xSpeed != 0.0f || view.ySpeed != 0.0f) return false;
  if (at(controls.keys, Key::Escape)) return false;
  for (const KeyBinding& row : kKeyBindings) {
    if (!actsInPass(row) || !at(controls.keys, row.key)) continue;
    if (actsOnItsOwn(row.kind)) return false;
    // A latched key still down but not yet acted on acts in the next pass.
    if (!at(controls.latches, row.key)) return false;
  }
  return true;
}

}  // namespace orvane
