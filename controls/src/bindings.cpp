#include "orvane/controls/bindings.h"

namespace orvane {

// Rows that act on the same field keep their relative order: with both arrow keys of a pair held,
// the single-precision sums come out as they always have. All arithmetic is single precision on
// purpose.
const std::array<KeyBinding, 35> kKeyBindings{{
    {Key::L, "L", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.lighting = !v.lighting; }, "L", "lighting on / off"},
    {Key::M, "M", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.clouds = !v.clouds; }, "M", "cloud layers on / off"},
    {Key::F, "F", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) {
       v.filter += 1;
       if (v.filter > 2) v.filter = 0;
     },
     "F", "texture filter: nearest, linear, mipmapped"},
    {Key::O, "O", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.orbits = !v.orbits; }, "O", "orbit rings on / off"},
    {Key::T, "T", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.labels = !v.labels; }, "T",
     "labels beside the bodies on / off"},
    // Stops both rotations where they are.
    {Key::Space, "Space", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) {
       v.xSpeed = 0.0f;
       v.ySpeed = 0.0f;
     },
     "Space", "stop both rotations"},
    {Key::PageUp, "Page Up", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.zoom -= 1.0f; }, "PgUp / PgDn", "zoom out / in (held)"},
    {Key::PageDown, "Page Down", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.zoom += 1.0f; }, nullptr, nullptr},
    {Key::Up, "Up", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.xSpeed -= 0.01f; }, "Up / Down", "tilt speed (held)"},
    {Key::Down, "Down", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.xSpeed += 0.01f; }, nullptr, nullptr},
    // Right before Left: see the note above the table.
    {Key::Right, "Right", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.ySpeed += 0.01f; }, "Left / Right", "turn speed (held)"},
    {Key::Left, "Left", KeyKind::Held, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.ySpeed -= 0.01f; }, nullptr, nullptr},
    // The selection is never clamped: the scene decides what a value shows.
    {Key::Home, "Home", KeyKind::OneShot, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.selectedPlanet -= 1; }, "Home / End",
     "previous / next slot (0 is the star)"},
    {Key::End, "End", KeyKind::OneShot, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.selectedPlanet += 1; }, nullptr, nullptr},
    {Key::Return, "Enter", KeyKind::Held, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.regenerate = true; }, "Enter", "roll a new system"},
    {Key::Backspace, "Backspace", KeyKind::OneShot, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.goBack = true; }, "Backspace", "back to the system before"},
    {Key::C, "Ctrl+C", KeyKind::OneShot, Chord::Control,
     [](ViewState&, KeyRequests& r) { r.copyKey = true; }, "Ctrl+C", "copy the system's key"},
    {Key::V, "Ctrl+V", KeyKind::OneShot, Chord::Control,
     [](ViewState&, KeyRequests& r) { r.pasteKey = true; }, "Ctrl+V",
     "show the key on the clipboard"},
    {Key::N, "N", KeyKind::OneShot, Chord::Plain,
     [](ViewState&, KeyRequests& r) { r.nextMatch = true; }, "N",
     "next key that passes the filters"},
    {Key::N, "Shift+N", KeyKind::OneShot, Chord::Shift,
     [](ViewState&, KeyRequests& r) { r.previousMatch = true; }, "Shift+N",
     "key before that passes the filters"},
    {Key::LeftBracket, "[", KeyKind::OneShot, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.previousCatalogued = true; }, "[ / ]",
     "previous / next catalogued system"},
    {Key::RightBracket, "]", KeyKind::OneShot, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.nextCatalogued = true; }, nullptr, nullptr},
    // Opens the name editor as the press arrives, so that the letters typed right after it are
    // the name's even when they come before the next pass.
    {Key::B, "B", KeyKind::Loop, Chord::Any, nullptr, "B", "catalogue the system, name it"},
    {Key::W, "W", KeyKind::OneShot, Chord::Plain,
     [](ViewState&, KeyRequests& r) { r.hexUp = true; }, "W / S", "hex above / below (sector)"},
    {Key::S, "S", KeyKind::OneShot, Chord::Plain,
     [](ViewState&, KeyRequests& r) { r.hexDown = true; }, nullptr, nullptr},
    {Key::A, "A", KeyKind::OneShot, Chord::Plain,
     [](ViewState&, KeyRequests& r) { r.hexLeft = true; }, "A / D", "hex left / right (sector)"},
    {Key::D, "D", KeyKind::OneShot, Chord::Plain,
     [](ViewState&, KeyRequests& r) { r.hexRight = true; }, nullptr, nullptr},
    // The map takes the keys while it is up; the loop hands them to it before the table's pass.
    {Key::Tab, "Tab", KeyKind::Loop, Chord::Any, nullptr, "Tab", "sector map (H there: its keys)"},
    {Key::F1, "F1", KeyKind::OneShot, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.toggleFullscreen = true; }, "F1", "window / full screen"},
    {Key::F10, "F10", KeyKind::OneShot, Chord::Any,
     [](ViewState&, KeyRequests& r) { r.savePicture = true; }, "F10",
     "save the picture as a PNG file"},
    {Key::H, "H", KeyKind::Latched, Chord::Any,
     [](ViewState& v, KeyRequests&) { v.help = !v.help; }, "H", "this help on / off"},
    // Ends the loop only while the window is active; the loop tests it before drawing.
    {Key::Escape, "Escape", KeyKind::Loop, Chord::Any, nullptr, "Escape", "quit"},
    {Key::None, "drag", KeyKind::Mouse, Chord::Any, nullptr, "drag", "turn the view"},
    {Key::None, "wheel", KeyKind::Mouse, Chord::Any, nullptr, "wheel", "zoom"},
    {Key::None, "click", KeyKind::Mouse, Chord::Any, nullptr, "click",
     "select the body under the pointer"},
}};

bool isBound(Key key) {
  if (key == Key::None) return false;
  for (const KeyBinding& row : kKeyBindings) {
    if (row.kind == KeyKind::Mouse) continue;
    if (row.key == key) return true;
    if (key == Key::Control && row.chord == Chord::Control) return true;
    if (key == Key::Shift && row.chord == Chord::Shift) return true;
  }
  return false;
}

std::vector<HelpLine> helpLines() {
  std::vector<HelpLine> lines;
  for (const KeyBinding& row : kKeyBindings) {
    if (row.helpInput != nullptr) lines.push_back({row.helpInput, row.helpDoes});
  }
  return lines;
}

}  // namespace orvane
