// The viewer's own key codes and the key-state array. No SDL: the platform layer maps the
// window system's keycodes onto these.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// Key codes are the classic PC virtual-key numbers, so `KeyStates` is indexed the way the key
// table of the program documents it (L is 0x4C, Page Up 0x21, F1 0x70, ...). Every letter and
// function key has its code here, so that binding one more is a row of the key table alone.
enum class Key : uint8_t {
  None = 0x00,  // not a key: the mouse rows of the key table
  Backspace = 0x08,
  Tab = 0x09,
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
  A = 0x41,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1 = 0x70,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // The OEM keys' codes on a US layout; the platform maps them by what the key types.
  LeftBracket = 0xDB,
  RightBracket = 0xDD,
};

// True while a key is down; indexed by the Key's code.
using KeyStates = std::array<bool, 256>;

inline bool& at(KeyStates& keys, Key key) { return keys[static_cast<uint8_t>(key)]; }
inline bool at(const KeyStates& keys, Key key) { return keys[static_cast<uint8_t>(key)]; }

}  // namespace orvane
