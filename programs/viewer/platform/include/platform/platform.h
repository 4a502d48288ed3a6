// The window system behind the viewer: the video session, one window with an OpenGL context,
// events and waiting. This folder is the only code that includes SDL; nothing here knows about
// stars, keys' meanings or drawing.
//
// Teardown order: a GlContext must be destroyed before its Window, and both before the Session.
// Declare them in that order of creation so that destruction runs in reverse.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.h"

struct SDL_Window;

namespace orvane::platform {

// The video subsystem. Only one exists at a time.
class Session {
 public:
  // Nothing when no display can be opened; `error` then says why.
  static std::optional<Session> start(std::string& error);

  Session(Session&& other) noexcept;
  Session& operator=(Session&&) = delete;
  Session(const Session&) = delete;
  ~Session();

 private:
  Session() = default;
  bool owned_ = true;
};

// What the GL window asks of the pixel format. Sizes are minimums: the closest available
// format is accepted.
struct GlRequest {
  int colourBits = 16;
  int depthBits = 16;
};

// A full-screen display mode.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
};

// The display mode closest to width x height at `bits` per pixel that is at least that large,
// or nothing when the display offers none.
std::optional<DisplayMode> closestDisplayMode(int width, int height, int bits);

class Window {
 public:
  // A hidden, resizable window of width x height client pixels with an OpenGL pixel format.
  // A `fullscreen` window takes the whole display when shown. Nothing on failure, with `error`.
  static std::optional<Window> create(const char* title, int width, int height, const GlRequest& gl,
                                      bool fullscreen, std::string& error);

  Window(Window&& other) noexcept;
  Window& operator=(Window&& other) noexcept;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The display mode a full-screen window switches to when shown.
  bool useDisplayMode(const DisplayMode& mode, std::string& error);
  // Shows the window, raises it and gives it the keyboard focus.
  void show();
  // True when the window is full screen in exactly `mode`'s size.
  bool isFullscreenIn(const DisplayMode& mode) const;
  // Back to an ordinary window (the desktop's display mode is restored).
  void leaveFullscreen();
  void setCursorVisible(bool visible);
  void setTitle(const std::string& title);
  // The drawable area in pixels.
  void drawableSize(int& width, int& height) const;
  void swap();

  SDL_Window* handle() const { return window_.get(); }

 private:
  struct Destroy {
    void operator()(SDL_Window* window) const;
  };
  explicit Window(SDL_Window* window) : window_(window) {}
  std::unique_ptr<SDL_Window, Destroy> window_;
  bool cursorHidden_ = false;
};

enum class SwapPacing { Adaptive, Vsync, Unpaced };

class GlContext {
 public:
  // A compatibility-profile context (OpenGL 1.1 immediate mode, display lists, GLU), current
  // on this thread. Nothing on failure, with `error` set.
  static std::optional<GlContext> create(Window& window, std::string& error);

  GlContext(GlContext&& other) noexcept;
  GlContext& operator=(GlContext&& other) noexcept;
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  // Deletes the context; it is released from the thread first if still current.
  ~GlContext();

  bool makeCurrent(std::string& error);
  // Leaves no context current. False (with `error`) when the window system refuses.
  bool release(std::string& error);
  // Asks for buffer swaps paced by the display: adaptive if available, else plain vsync.
  // With `vsync` false, or when neither is available, swaps are unpaced.
  SwapPacing setPacing(bool vsync);

 private:
  GlContext(void* context, SDL_Window* window) : context_(context), window_(window) {}
  void reset();
  void* context_ = nullptr;
  SDL_Window* window_ = nullptr;
};

// The next pending event the viewer cares about, without waiting.
std::optional<InputEvent> pollEvent();
// Waits up to `timeoutMs` milliseconds (forever when negative) for an event the viewer cares
// about.
std::optional<InputEvent> waitEvent(int timeoutMs);

// True when a quit request (Ctrl+C, or a close from the window system) is waiting.
bool quitRequested();

// Puts `text` on the system clipboard. False (with `error`) when the window system refuses.
// On X11 the text is served by our window: it stays available while the program runs.
bool setClipboardText(const std::string& text, std::string& error);
struct ClipboardText {
  enum Status {
    Read,        // `text` is the clipboard's text, empty when it holds none
    Unreadable,  // `reason` says why (its owner never answered, say)
    TooLarge,    // more than the limit asked for, not read: `bytes` long (0 when unknown)
  } status = Read;
  std::string text;
  std::string reason;
  std::size_t bytes = 0;
};
// The clipboard's text, when it is at most `limit` bytes. Waits about a second at most for the
// program that holds the clipboard.
ClipboardText readClipboard(std::size_t limit);

// Milliseconds since the session started.
unsigned milliseconds();

// The folder holding the running executable, with a trailing separator; empty if unknown.
std::string executableDir();

}  // namespace orvane::platform
