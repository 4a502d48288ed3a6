#include "app/controls.h"

#include <array>

namespace orvane {
namespace {

enum class Kind { Latched, Held, OneShot };

using Action = void (*)(ViewState&, KeyRequests&);

struct KeyRow {
  Key key;
  Kind kind;
  Action action;
  // A row that needs Ctrl does nothing when the key went down without it; the press is used up
  // all the same.
  bool needsControl = false;
  // Used instead of `action` when Shift was down at the press.
  Action shiftAction = nullptr;
};

// In the order the actions are applied within a pass. Escape is not here: the loop tests it
// before drawing. All arithmetic is single precision on purpose.
constexpr std::array<KeyRow, 22> kKeyTable{{
    {Key::L, Kind::Latched, [](ViewState& v, KeyRequests&) { v.lighting = !v.lighting; }},
    {Key::M, Kind::Latched, [](ViewState& v, KeyRequests&) { v.clouds = !v.clouds; }},
    {Key::F, Kind::Latched,
     [](ViewState& v, KeyRequests&) {
       v.filter += 1;
       if (v.filter > 2) v.filter = 0;
     }},
    {Key::O, Kind::Latched, [](ViewState& v, KeyRequests&) { v.orbits = !v.orbits; }},
    // Stops both rotations where they are.
    {Key::Space, Kind::Latched,
     [](ViewState& v, KeyRequests&) {
       v.xSpeed = 0.0f;
       v.ySpeed = 0.0f;
     }},
    {Key::PageUp, Kind::Held, [](ViewState& v, KeyRequests&) { v.zoom -= 1.0f; }},
    {Key::PageDown, Kind::Held, [](ViewState& v, KeyRequests&) { v.zoom += 1.0f; }},
    {Key::Up, Kind::Held, [](ViewState& v, KeyRequests&) { v.xSpeed -= 0.01f; }},
    {Key::Down, Kind::Held, [](ViewState& v, KeyRequests&) { v.xSpeed += 0.01f; }},
    {Key::Right, Kind::Held, [](ViewState& v, KeyRequests&) { v.ySpeed += 0.01f; }},
    {Key::Left, Kind::Held, [](ViewState& v, KeyRequests&) { v.ySpeed -= 0.01f; }},
    {Key::Return, Kind::Held, [](ViewState&, KeyRequests& r) { r.regenerate = true; }},
    {Key::F1, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.toggleFullscreen = true; }},
    // The selection is never clamped: the scene decides what a value shows.
    {Key::Home, Kind::OneShot, [](ViewState& v, KeyRequests&) { v.selectedPlanet -= 1; }},
    {Key::End, Kind::OneShot, [](ViewState& v, KeyRequests&) { v.selectedPlanet += 1; }},
    {Key::H, Kind::Latched, [](ViewState& v, KeyRequests&) { v.help = !v.help; }},
    {Key::Backspace, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.goBack = true; }},
    {Key::C, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.copyKey = true; }, true},
    {Key::V, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.pasteKey = true; }, true},
    {Key::F10, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.savePicture = true; }},
    {Key::T, Kind::Latched, [](ViewState& v, KeyRequests&) { v.labels = !v.labels; }},
    {Key::N, Kind::OneShot, [](ViewState&, KeyRequests& r) { r.nextMatch = true; }, false,
     [](ViewState&, KeyRequests& r) { r.previousMatch = true; }},
}};

bool actsOnItsOwn(Kind kind) { return kind != Kind::Latched; }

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
  for (const KeyRow& row : kKeyTable) {
    bool& down = at(controls.keys, row.key);
    switch (row.kind) {
      case Kind::Latched: {
        bool& latch = at(controls.latches, row.key);
        if (!down) {
          latch = false;
          continue;
        }
        if (latch) continue;
        latch = true;
        break;
      }
      case Kind::Held:
        if (!down) continue;
        break;
      case Kind::OneShot:
        if (!down) continue;
        down = false;
        break;
    }
    if (row.needsControl && !at(controls.controlAtPress, row.key)) continue;
    const bool shifted = row.shiftAction != nullptr && at(controls.shiftAtPress, row.key);
    (shifted ? row.shiftAction : row.action)(view, requests);
    requests.viewChanged = true;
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
  for (const KeyRow& row : kKeyTable) {
    if (!at(controls.keys, row.key)) continue;
    if (actsOnItsOwn(row.kind)) return false;
    // A latched key still down but not yet acted on acts in the next pass.
    if (!at(controls.latches, row.key)) return false;
  }
  return true;
}

}  // namespace orvane
