// Session, window and OpenGL context over SDL2.
#include <SDL.h>

#include <utility>

#include "platform/platform.h"
#include "x11_clipboard.h"

namespace orvane::platform {

std::optional<Session> Session::start(std::string& error) {
  // Without a Wayland display SDL would still try Wayland first, and the Wayland client library
  // prints its own complaint about XDG_RUNTIME_DIR on stderr. X11 alone is then asked, unless
  // the user names a driver.
  if (SDL_getenv("WAYLAND_DISPLAY") == nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // Without a display SDL falls back to drivers that draw into memory: the program would run
  // with nothing on screen and no way to answer it. Only a user who names one gets one.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver != nullptr &&
                         (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    error =
        "no display found (only SDL's invisible \"" + std::string(driver) + "\" driver started)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::nullopt;
  }
  // After SDL's start, which installs a handler of its own that passes errors on to Xlib's.
  if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) platform::reportX11ErrorsAndGoOn();
  // Text events for the name editor. SDL starts them on a desktop anyway; said here so that the
  // editor does not hang on that default.
  SDL_StartTextInput();
  return Session();
}

Session::Session(Session&& other) noexcept : owned_(std::exchange(other.owned_, false)) {}

Session::~Session() {
  if (owned_) SDL_Quit();
}

std::optional<DisplayMode> closestDisplayMode(int width, int height, int bits) {
  SDL_DisplayMode wanted{};
  wanted.w = width;
  wanted.h = height;
  wanted.format = bits <= 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  SDL_DisplayMode found{};
  if (SDL_GetClosestDisplayMode(0, &wanted, &found) == nullptr) return std::nullopt;
  return DisplayMode{found.w, found.h, static_cast<int>(SDL_BITSPERPIXEL(found.format)),
                     found.refresh_rate};
}

namespace {

void requestPixelFormat(const GlRequest& gl) {
  SDL_GL_ResetAttributes();
  // Fixed-function GL with display lists and GLU. With no profile and no flags SDL takes the
  // legacy context call (glXCreateContext, or EGL without version attributes), which always
  // gives a compatibility context, of the highest version the driver has.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depthBits);
  if (gl.colourBits <= 16) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  } else {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  }
}

SDL_DisplayMode sdlMode(const DisplayMode& mode) {
  SDL_DisplayMode sdl{};
  sdl.w = mode.width;
  sdl.h = mode.height;
  sdl.format = mode.bitsPerPixel <= 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  sdl.refresh_rate = mode.refreshRate;
  return sdl;
}

}  // namespace

void Window::Destroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

std::optional<Window> Window::create(const char* title, int width, int height, const GlRequest& gl,
                                     bool fullscreen, std::string& error) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  requestPixelFormat(gl);
  SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
  if (window == nullptr) {
    // The colour depth is only a wish: take whatever RGB format the display offers.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 0);
    window = SDL_CreateWindow(title, 0, 0, width, height, flags);
  }
  if (window == nullptr) {
    error = SDL_GetError();
    return std::nullopt;
  }
  return Window(window);
}

bool Window::useDisplayMode(const DisplayMode& mode, std::string& error) {
  SDL_DisplayMode sdl = sdlMode(mode);
  if (SDL_SetWindowDisplayMode(window_.get(), &sdl) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

Window::Window(Window&& other) noexcept
    : window_(std::move(other.window_)), cursorHidden_(std::exchange(other.cursorHidden_, false)) {}

Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    setCursorVisible(true);
    window_ = std::move(other.window_);
    cursorHidden_ = std::exchange(other.cursorHidden_, false);
  }
  return *this;
}

Window::~Window() { setCursorVisible(true); }

void Window::show() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  // Keys must reach the new window at once, also where no window manager hands out the focus
  // (SDL sets it only on a window already mapped, which ShowWindow has waited for).
  SDL_SetWindowInputFocus(window_.get());
}

bool Window::isFullscreenIn(const DisplayMode& mode) const {
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0) return false;
  SDL_DisplayMode current{};
  int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0) return false;
  return current.w == mode.width && current.h == mode.height;
}

void Window::leaveFullscreen() { SDL_SetWindowFullscreen(window_.get(), 0); }

void Window::setCursorVisible(bool visible) {
  if (!window_) return;
  if (visible == !cursorHidden_) return;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  cursorHidden_ = !visible;
}

void Window::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_.get(), &width, &height);
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

void Window::swap() { SDL_GL_SwapWindow(window_.get()); }

std::optional<GlContext> GlContext::create(Window& window, std::string& error) {
  SDL_GLContext context = SDL_GL_CreateContext(window.handle());
  if (context == nullptr) {
    error = SDL_GetError();
    return std::nullopt;
  }
  return GlContext(context, window.handle());
}

GlContext::GlContext(GlContext&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)),
      window_(std::exchange(other.window_, nullptr)) {}

GlContext& GlContext::operator=(GlContext&& other) noexcept {
  if (this != &other) {
    reset();
    context_ = std::exchange(other.context_, nullptr);
    window_ = std::exchange(other.window_, nullptr);
  }
  return *this;
}

GlContext::~GlContext() { reset(); }

void GlContext::reset() {
  if (context_ == nullptr) return;
  if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
}

bool GlContext::makeCurrent(std::string& error) {
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool GlContext::release(std::string& error) {
  if (SDL_GL_MakeCurrent(window_, nullptr) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

SwapPacing GlContext::setPacing(bool vsync) {
  if (vsync && SDL_GL_SetSwapInterval(-1) == 0) return SwapPacing::Adaptive;
  if (vsync && SDL_GL_SetSwapInterval(1) == 0) return SwapPacing::Vsync;
  SDL_GL_SetSwapInterval(0);
  return SwapPacing::Unpaced;
}

unsigned milliseconds() { return SDL_GetTicks(); }

std::string executableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::string dir(base);
  SDL_free(base);
  return dir;
}

}  // namespace orvane::platform
