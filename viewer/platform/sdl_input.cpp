// SDL events to the viewer's InputEvent, and SDL keycodes to Key through one table.
#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/input.h"
#include "platform/platform.h"

namespace orvane {
namespace {

struct KeyRow {
  SDL_Keycode sdl;
  Key key;
};

// Keycodes follow the keyboard layout, as the letter keys' virtual-key codes do.
constexpr std::array<KeyRow, 17> kKeyTable{{
    {SDLK_l, Key::L},
    {SDLK_m, Key::M},
    {SDLK_f, Key::F},
    {SDLK_o, Key::O},
    {SDLK_SPACE, Key::Space},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_RIGHT, Key::Right},
    {SDLK_LEFT, Key::Left},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},  // one virtual key for both Enter keys
    {SDLK_F1, Key::F1},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_ESCAPE, Key::Escape},
}};

constexpr Uint32 kPollStepMs = 10;

std::optional<InputEvent> windowEvent(const SDL_WindowEvent& event) {
  // A window destroyed by a re-creation still has events queued (hidden, focus lost); they
  // say nothing about the window we have now.
  SDL_Window* window = SDL_GetWindowFromID(event.windowID);
  if (window == nullptr) return std::nullopt;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return InputEvent{InputKind::Quit};
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      InputEvent resized{InputKind::Resized};
      SDL_GL_GetDrawableSize(window, &resized.width, &resized.height);
      return resized;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      return InputEvent{InputKind::Exposed};
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: {
      InputEvent activity{InputKind::Activity};
      activity.active = false;
      return activity;
    }
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      return InputEvent{InputKind::Activity};
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return InputEvent{InputKind::Quit};
    case SDL_WINDOWEVENT:
      return windowEvent(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::optional<Key> key = keyFromSdlKeycode(event.key.keysym.sym);
      if (!key) return std::nullopt;
      InputEvent pressed{event.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp};
      pressed.key = *key;
      return pressed;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> keyFromSdlKeycode(int32_t keycode) {
  auto row = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                          [keycode](const KeyRow& r) { return r.sdl == keycode; });
  if (row == kKeyTable.end()) return std::nullopt;
  return row->key;
}

namespace platform {

std::optional<InputEvent> pollEvent() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (std::optional<InputEvent> translated = translate(event)) return translated;
  }
  return std::nullopt;
}

std::optional<InputEvent> waitEvent(int timeoutMs) {
  // Polling in short sleeps rather than SDL_WaitEvent: SDL 2.26's blocking wait wakes itself
  // with an X message sent to one of our windows, and when F1 re-creates windows quickly (the
  // key held down) that message can reach a window already destroyed; the X error then ends
  // the program. A hundred wake-ups a second cost well under 1% of a core.
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    if (std::optional<InputEvent> event = pollEvent()) return event;
    const Uint32 waited = SDL_GetTicks() - start;
    if (timeoutMs >= 0 && waited >= static_cast<Uint32>(timeoutMs)) return std::nullopt;
    Uint32 step = kPollStepMs;
    if (timeoutMs >= 0) step = std::min(step, static_cast<Uint32>(timeoutMs) - waited);
    SDL_Delay(step);
  }
}

bool quitRequested() { return SDL_QuitRequested(); }

}  // namespace platform
}  // namespace orvane
