// SDL events to the viewer's InputEvent, and SDL keycodes to our Key codes; only the keys that
// the key table (keys/bindings.h) binds are reported.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "orvane/controls/bindings.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "x11_clipboard.h"

namespace orvane {
namespace {

struct KeyRow {
  SDL_Keycode sdl;
  Key key;
};

// The keys that are not letters or function keys. Keycodes follow the keyboard layout, as the
// letter keys' virtual-key codes do.
constexpr std::array<KeyRow, 21> kOtherKeys{{
    {SDLK_SPACE, Key::Space},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_RIGHT, Key::Right},
    {SDLK_LEFT, Key::Left},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},  // one virtual key for both Enter keys
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_TAB, Key::Tab},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_KP_BACKSPACE, Key::Backspace},
    {SDLK_LCTRL, Key::Control},
    {SDLK_RCTRL, Key::Control},
    {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},
    {SDLK_LEFTBRACKET, Key::LeftBracket},
    {SDLK_RIGHTBRACKET, Key::RightBracket},
}};

// Any key of ours that the keycode stands for, bound or not.
std::optional<Key> anyKeyFromSdlKeycode(SDL_Keycode keycode) {
  // Letter keycodes are the lower-case letters; the virtual keys are the upper-case ones.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>('A' + (keycode - SDLK_a));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
  }
  for (const KeyRow& row : kOtherKeys) {
    if (row.sdl == keycode) return row.key;
  }
  return std::nullopt;
}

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

// SDL gives mouse positions in window coordinates; the drawable (and so the scene) can be larger
// on high-density displays.
void toDrawablePixels(Uint32 windowID, int& x, int& y) {
  SDL_Window* window = SDL_GetWindowFromID(windowID);
  if (window == nullptr) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  if (w > 0 && h > 0 && (w != dw || h != dh)) {
    x = static_cast<int>(static_cast<long long>(x) * dw / w);
    y = static_cast<int>(static_cast<long long>(y) * dh / h);
  }
}

std::optional<InputEvent> mouseEvent(InputKind kind, Uint32 windowID, int x, int y) {
  InputEvent mouse{kind};
  mouse.x = x;
  mouse.y = y;
  toDrawablePixels(windowID, mouse.x, mouse.y);
  return mouse;
}

// The text a key press typed. SDL queues it as a text event right behind the press's own key
// event; taken together, a key that opens the name editor is not also the name's first letter.
std::string textOfThisPress() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return {};
  }
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return next.text.text;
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
      if (event.type == SDL_KEYDOWN) pressed.text = textOfThisPress();
      return pressed;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return mouseEvent(
          event.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
          event.button.windowID, event.button.x, event.button.y);
    case SDL_MOUSEMOTION:
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
      return mouseEvent(InputKind::MouseDrag, event.motion.windowID, event.motion.x,
                        event.motion.y);
    case SDL_TEXTINPUT: {
      // Typed by a key we do not report (Session::start turns text input on).
      InputEvent typed{InputKind::Text};
      typed.text = event.text.text;
      return typed;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.y == 0) return std::nullopt;
      // Where the pointer is, as a click's place is given: the map zooms around it.
      std::optional<InputEvent> wheel = mouseEvent(InputKind::Wheel, event.wheel.windowID,
                                                   event.wheel.mouseX, event.wheel.mouseY);
      if (!wheel) return std::nullopt;
      wheel->notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return wheel;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> keyFromSdlKeycode(int32_t keycode) {
  const std::optional<Key> key = anyKeyFromSdlKeycode(keycode);
  if (!key || !isBound(*key)) return std::nullopt;
  return key;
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

namespace {
constexpr char kNoAnswer[] = "the program that holds it never answered";
// The window SDL serves our copies from, once we have copied: the clipboard is ours while its
// owner is that window.
unsigned long gOwnClipboardWindow = 0;

bool onX11() { return std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0; }
}  // namespace

bool setClipboardText(const std::string& text, std::string& error) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (onX11()) gOwnClipboardWindow = sdlClipboardOwner();
  return true;
}

ClipboardText readClipboard(std::size_t limit) {
  ClipboardText result;
  if (onX11()) {
    const X11ClipboardProbe probe = probeX11Clipboard(1000, gOwnClipboardWindow);
    if (probe.kind == X11ClipboardProbe::NoAnswer) {
      result.status = ClipboardText::Unreadable;
      result.reason = kNoAnswer;
      return result;
    }
    if (probe.kind == X11ClipboardProbe::NoText) return result;
    if (probe.kind == X11ClipboardProbe::Text && (probe.inPieces || probe.bytes > limit)) {
      result.status = ClipboardText::TooLarge;
      result.bytes = probe.bytes;
      return result;
    }
  }
  SDL_ClearError();
  char* text = SDL_GetClipboardText();
  if (text == nullptr) {
    result.status = ClipboardText::Unreadable;
    result.reason = SDL_GetError();
    return result;
  }
  result.text = text;
  SDL_free(text);
  const std::string error = SDL_GetError();
  if (result.text.empty() && !error.empty()) {
    // On X11 SDL waits a second for the owner, then gives up with "Selection timeout".
    result.status = ClipboardText::Unreadable;
    result.reason = error == "Selection timeout" ? kNoAnswer : error;
    return result;
  }
  if (result.text.size() > limit) {
    result.status = ClipboardText::TooLarge;
    result.bytes = result.text.size();
    result.text.clear();
  }
  return result;
}

}  // namespace platform
}  // namespace orvane
