// The viewer's own view of the keyboard and the window: key codes, the key-state array and the
// events the main loop handles. No SDL here; sdl_input.cpp translates SDL's events into these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

// Key codes are the classic PC virtual-key numbers, so `KeyStates` is indexed the way the key
// table of the program documents it (L is 0x4C, Page Up 0x21, F1 0x70, ...).
enum class Key : uint8_t {
  Backspace = 0x08,
  Return = 0x0D,
  Shift = 0x10,    // either Shift key
  Control = 0x11,  // either Ctrl key
  Escape = 0x1B,
  Space = 0x20,
  PageUp = 0x21,
  PageDown = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  C = 0x43,
  F = 0x46,
  H = 0x48,
  L = 0x4C,
  M = 0x4D,
  N = 0x4E,
  O = 0x4F,
  T = 0x54,
  V = 0x56,
  F1 = 0x70,
  F10 = 0x79,
};

// True while a key is down; indexed by the Key's code.
using KeyStates = std::array<bool, 256>;

inline bool& at(KeyStates& keys, Key key) { return keys[static_cast<uint8_t>(key)]; }
inline bool at(const KeyStates& keys, Key key) { return keys[static_cast<uint8_t>(key)]; }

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
};

struct InputEvent {
  InputKind kind = InputKind::Exposed;
  Key key = Key::Escape;  // KeyDown, KeyUp
  bool active = true;     // Activity: false while minimized
  int width = 0;          // Resized
  int height = 0;
  int x = 0;        // MouseDown, MouseUp, MouseDrag: drawable pixels from the left edge
  int y = 0;        // ... and from the top edge
  int notches = 0;  // Wheel
};

// The key for an SDL keycode (SDL_Keycode), or nothing for keys the viewer does not use.
std::optional<Key> keyFromSdlKeycode(int32_t keycode);

}  // namespace orvane
