// SDL keycodes to the viewer's keys: every key of the key table, both Enter keys, both Ctrl and
// Shift keys, nothing else.
#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/input.h"

namespace orvane {
namespace {

TEST(KeyMapping, SdlKeycodesToVirtualKeys) {
  struct Case {
    int expectedCode;
    SDL_Keycode sdl;
  };
  const Case cases[] = {
      {0x4C, SDLK_l},        {0x4D, SDLK_m},         {0x46, SDLK_f},
      {0x4F, SDLK_o},        {0x20, SDLK_SPACE},     {0x21, SDLK_PAGEUP},
      {0x22, SDLK_PAGEDOWN}, {0x26, SDLK_UP},        {0x28, SDLK_DOWN},
      {0x27, SDLK_RIGHT},    {0x25, SDLK_LEFT},      {0x0D, SDLK_RETURN},
      {0x0D, SDLK_KP_ENTER}, {0x70, SDLK_F1},        {0x24, SDLK_HOME},
      {0x23, SDLK_END},      {0x1B, SDLK_ESCAPE},    {0x48, SDLK_h},
      {0x79, SDLK_F10},      {0x08, SDLK_BACKSPACE}, {0x08, SDLK_KP_BACKSPACE},
      {0x43, SDLK_c},        {0x56, SDLK_v},         {0x11, SDLK_LCTRL},
      {0x11, SDLK_RCTRL},    {0x54, SDLK_t},         {0x4E, SDLK_n},
      {0x10, SDLK_LSHIFT},   {0x10, SDLK_RSHIFT},    {0x57, SDLK_w},
      {0x53, SDLK_s},        {0x41, SDLK_a},         {0x44, SDLK_d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    std::optional<Key> key = keyFromSdlKeycode(c.sdl);
    ASSERT_TRUE(key);
    EXPECT_EQ(c.expectedCode, static_cast<int>(*key));
  }
  // Upper-case letters are not keycodes, and unused keys map to nothing.
  const SDL_Keycode unusedKeys[] = {SDLK_b, SDLK_F2, SDLK_KP_9, SDLK_LALT, 'L',
                                    'C',    'N',     'W',       SDLK_RALT};
  for (SDL_Keycode unused : unusedKeys) {
    SCOPED_TRACE(unused);
    EXPECT_FALSE(keyFromSdlKeycode(unused));
  }
}

}  // namespace
}  // namespace orvane
