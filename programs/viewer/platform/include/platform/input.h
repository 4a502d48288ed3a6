// The viewer's own view of the keyboard and the window: key codes, the key-state array and the
// events the main loop handles. No SDL here; sdl_input.cpp translates SDL's events into these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/controls/key.h"

namespace orvane {

enum class InputKind : uint8_t {
  KeyDown,  // also sent for each auto-repeat of a held key
  KeyUp,
  Quit,      // the window was closed
  Activity,  // minimized or restored: `active` says which
  Resized,   // the drawable area changed: `width` x `height` pixels
  Exposed,   // the window's contents were lost and must be drawn again
  // The left mouse button, at `x`, `y`. Motion is reported only while that button is down, so
  // a mouse merely passing over the window wakes nothing.
  MouseDown,
  MouseUp,
  MouseDrag,
  Wheel,  // `notches` turned: positive away from the user
  // Text typed by a key the key table does not bind (or by an input method): `text`, UTF-8.
  Text,
};

struct InputEvent {
  InputEvent() = default;
  explicit InputEvent(InputKind k) : kind(k) {}

  InputKind kind = InputKind::Exposed;
  Key key = Key::Escape;  // KeyDown, KeyUp
  bool active = true;     // Activity: false while minimized
  int width = 0;          // Resized
  int height = 0;
  int x = 0;        // MouseDown, MouseUp, MouseDrag, Wheel: drawable pixels from the left edge
  int y = 0;        // ... and from the top edge
  int notches = 0;  // Wheel
  // Text: what was typed. KeyDown: what this press typed, when the window system gives the text
  // together with the key (empty for Enter, Backspace, Escape and the like).
  std::string text;
};

// The key for an SDL keycode (SDL_Keycode), or nothing for keys the key table does not bind.
std::optional<Key> keyFromSdlKeycode(int32_t keycode);

}  // namespace orvane
