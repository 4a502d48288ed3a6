/*
 * Makes a desktop-GL context with no display that draws into a framebuffer object. sharedDisplay
 * gives every context the same surfaceless EGL display, set up once and terminated when its last
 * holder lets go. create binds the desktop-GL API, creates the context and makes it current, loads
 * the framebuffer functions through EGL and checks the size against the driver's limits. It then
 * attaches a colour buffer and the deepest depth format that completes the framebuffer, and asks
 * Mesa to flip y. release deletes the GL names with the context current, then restores whatever
 * context the thread had.
 */
#include "orvane/offscreen/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace orvane {

// The surfaceless display, initialized while any context uses it. EGL displays are process-wide
// and not counted: one eglTerminate would pull the display from under every other context.
class EglDisplay {
 public:
  // Takes over an initialized display: the destructor terminates it, so sharedDisplay keeps one
  // wrapper per display and shares it.
  explicit EglDisplay(EGLDisplay display) : display_(display) {}
  EglDisplay(const EglDisplay&) = delete;
  EglDisplay& operator=(const EglDisplay&) = delete;
  ~EglDisplay() { eglTerminate(display_); }
  EGLDisplay get() const { return display_; }

 private:
  EGLDisplay display_;
};

namespace {

// Matches whole space-separated names only. Searching "EGL_KHR_a" in "EGL_KHR_ab EGL_KHR_a" first
// hits inside the longer name and fails the end test. The search then skips ahead by the name's
// length and matches the second entry. A null list counts as absent.
bool hasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

std::string eglFailure(const char* what) {
  char code[16];
  // Read right after the failing call, so the code printed belongs to that call.
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// The weak_ptr lets the display be terminated once its last context is gone, and the next call
// brings it up again. The mutex keeps two threads from initializing it at once.
std::shared_ptr<EglDisplay> sharedDisplay(std::string& error) {
  static std::mutex lock;
  static std::weak_ptr<EglDisplay> current;
  std::lock_guard<std::mutex> guard(lock);
  if (std::shared_ptr<EglDisplay> display = current.lock()) return display;

  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error =
        "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); is Mesa's EGL "
        "installed (libegl-mesa0)?";
    return nullptr;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL lacks eglGetPlatformDisplayEXT";
    return nullptr;
  }
  EGLDisplay raw = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (raw == EGL_NO_DISPLAY) {
    error = eglFailure("opening the surfaceless EGL display");
    return nullptr;
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (eglInitialize(raw, &major, &minor) != EGL_TRUE) {
    error = eglFailure("initializing the surfaceless EGL display");
    return nullptr;
  }
  // Wrapped before the last check, so that failing there terminates the display through the
  // destructor.
  auto display = std::make_shared<EglDisplay>(raw);
  if (!hasExtension(eglQueryString(raw, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    error = "the EGL driver cannot make a context current without a surface";
    return nullptr;
  }
  // Stored only after every check, so a display that failed one is never handed out.
  current = display;
  return display;
}

template <typename Function>
bool load(Function& function, const char* name) {
  function = reinterpret_cast<Function>(eglGetProcAddress(name));
  return function != nullptr;
}

}  // namespace

struct OffscreenContext::Egl {
  std::shared_ptr<EglDisplay> display;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  // Framebuffer objects are core only since GL 3.0: reached through EGL, not the GL 1.x headers.
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri = nullptr;  // optional
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;

  // Stops at the first missing function. framebufferParameteri is left out and loaded only by
  // drawLikeAWindow, so its absence does not fail create.
  bool loadFunctions() {
    return load(genFramebuffers, "glGenFramebuffers") &&
           load(deleteFramebuffers, "glDeleteFramebuffers") &&
           load(bindFramebuffer, "glBindFramebuffer") &&
           load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(checkFramebufferStatus, "glCheckFramebufferStatus") &&
           load(genRenderbuffers, "glGenRenderbuffers") &&
           load(deleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(bindRenderbuffer, "glBindRenderbuffer") &&
           load(renderbufferStorage, "glRenderbufferStorage");
  }

  // Mesa draws into a window's buffer flipped in y (its rows are kept top first), and a flipped
  // triangle samples its textures a unit apart here and there. Flipped the same way, the
  // pictures equal the window's bit for bit; where the driver cannot flip, they come close.
  bool drawLikeAWindow() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!hasExtension(extensions, "GL_MESA_framebuffer_flip_y") ||
        !load(framebufferParameteri, "glFramebufferParameteri")) {
      return false;
    }
    // Applies to the framebuffer bound now, so it must come after create has bound its own.
    framebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    return glGetError() == GL_NO_ERROR;
  }

  // A renderbuffer of `format` attached at `attachment`; false when GL could not allocate it.
  bool attach(GLuint& name, GLenum format, GLenum attachment, int width, int height) {
    // Drains earlier error flags, so the check at the end reports only this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The name is generated once and reused: the depth loop calls this again with the same
    // renderbuffer, giving it new storage in the next format.
    if (name == 0) genRenderbuffers(1, &name);
    bindRenderbuffer(GL_RENDERBUFFER, name);
    renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    return glGetError() == GL_NO_ERROR;
  }
};

// Each early return destroys `made`, whose release deletes whatever was already created. `error`
// is set on every failure path, by sharedDisplay in its own case.
std::optional<OffscreenContext> OffscreenContext::create(int width, int height,
                                                         std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the picture needs a positive width and height";
    return std::nullopt;
  }
  OffscreenContext made;
  made.egl_ = std::make_unique<Egl>();
  Egl& egl = *made.egl_;
  egl.display = sharedDisplay(error);
  if (!egl.display) return std::nullopt;
  const EGLDisplay display = egl.display->get();

  // The API binding is per thread and chooses desktop GL for the context created below.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    error = "the EGL driver has no desktop OpenGL";
    return std::nullopt;
  }
  // With EGL_KHR_no_config_context the context takes no config. Otherwise any config that renders
  // desktop GL will do, since no surface is made from it and drawing goes to the framebuffer
  // object.
  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint found = 0;
    if (eglChooseConfig(display, wanted, &config, 1, &found) != EGL_TRUE || found == 0) {
      error = "the EGL driver offers no configuration for desktop OpenGL";
      return std::nullopt;
    }
  }
  // No version asked for: like the window's legacy context call, this gives a compatibility
  // context of the highest version the driver has, with the fixed-function pipeline.
  const EGLint attributes[] = {EGL_NONE};
  egl.context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (egl.context == EGL_NO_CONTEXT) {
    error = eglFailure("creating an OpenGL context");
    return std::nullopt;
  }
  // The framebuffer is still 0 here, so this only makes the context current.
  if (!made.makeCurrent()) {
    error = eglFailure("making the OpenGL context current");
    return std::nullopt;
  }
  if (glGetString(GL_VERSION) == nullptr || !egl.loadFunctions()) {
    error = "the OpenGL context has no framebuffer objects";
    return std::nullopt;
  }

  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  GLint viewportMax[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
  // The picture must fit both limits. With a renderbuffer limit of 16384 and viewport limits of
  // 8192 x 8192, side is 8192 and 10000 x 100 is refused.
  const int side = std::min(largest, std::min(viewportMax[0], viewportMax[1]));
  if (width > side || height > side) {
    error = std::to_string(width) + "x" + std::to_string(height) +
            " is larger than this OpenGL draws (at most " + std::to_string(side) + " a side)";
    return std::nullopt;
  }

  // Bound first, since attach attaches to whatever framebuffer is bound.
  egl.genFramebuffers(1, &egl.framebuffer);
  egl.bindFramebuffer(GL_FRAMEBUFFER, egl.framebuffer);
  if (!egl.attach(egl.colour, GL_RGBA8, GL_COLOR_ATTACHMENT0, width, height)) {
    error = "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) +
            " picture";
    return std::nullopt;
  }
  // The window asks for at least 16 bits and GLX hands it the deepest buffer that fits; the same
  // depth here keeps near-equal depths (a ring behind a body's rim) resolving alike.
  constexpr GLenum kDepthFormats[] = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT24,
                                      GL_DEPTH_COMPONENT16};
  bool complete = false;
  // Tries the deepest format first. A format must both allocate and leave the framebuffer
  // complete; otherwise the same renderbuffer is tried in the next one.
  for (GLenum format : kDepthFormats) {
    if (egl.attach(egl.depth, format, GL_DEPTH_ATTACHMENT, width, height) &&
        egl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      complete = true;
      break;
    }
  }
  if (!complete) {
    error = "no depth buffer can be had for a " + std::to_string(width) + "x" +
            std::to_string(height) + " picture";
    return std::nullopt;
  }
  // Read from the bound framebuffer, so it reports the bits the driver gave, not the format asked
  // for.
  glGetIntegerv(GL_DEPTH_BITS, &made.depthBits_);
  made.likeAWindow_ = egl.drawLikeAWindow();
  glViewport(0, 0, width, height);
  made.width_ = width;
  made.height_ = height;
  return made;
}

bool OffscreenContext::makeCurrent() {
  // Fails on a moved-from object, whose egl_ is null.
  if (!egl_ || egl_->context == EGL_NO_CONTEXT) return false;
  if (eglMakeCurrent(egl_->display->get(), EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) !=
      EGL_TRUE) {
    return false;
  }
  // Rebinding each time undoes any other binding made in this context meanwhile.
  if (egl_->framebuffer != 0) egl_->bindFramebuffer(GL_FRAMEBUFFER, egl_->framebuffer);
  return true;
}

// The moved-from object keeps no Egl, so its destructor and makeCurrent do nothing.
OffscreenContext::OffscreenContext(OffscreenContext&& other) noexcept
    : egl_(std::move(other.egl_)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      depthBits_(std::exchange(other.depthBits_, 0)),
      likeAWindow_(std::exchange(other.likeAWindow_, false)) {}

OffscreenContext& OffscreenContext::operator=(OffscreenContext&& other) noexcept {
  // The self-move test keeps release from destroying the context that is about to be kept.
  // Otherwise this object's own context goes before it takes the other's.
  if (this != &other) {
    release();
    egl_ = std::move(other.egl_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    depthBits_ = std::exchange(other.depthBits_, 0);
    likeAWindow_ = std::exchange(other.likeAWindow_, false);
  }
  return *this;
}

OffscreenContext::~OffscreenContext() { release(); }

void OffscreenContext::release() noexcept {
  if (!egl_) return;
  Egl& egl = *egl_;
  // GL names can only be deleted with their context current, so this one is made current briefly,
  // and the deletes are skipped if that fails. The thread's previous context is then put back, or
  // none when it was this one or none, so the destroyed context is never left current.
  if (egl.context != EGL_NO_CONTEXT) {
    const EGLDisplay display = egl.display->get();
    // Whatever context another object has current stays current afterwards.
    const EGLContext previous = eglGetCurrentContext();
    const EGLDisplay previousDisplay = eglGetCurrentDisplay();
    const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context) == EGL_TRUE) {
      if (egl.framebuffer != 0) egl.deleteFramebuffers(1, &egl.framebuffer);
      if (egl.colour != 0) egl.deleteRenderbuffers(1, &egl.colour);
      if (egl.depth != 0) egl.deleteRenderbuffers(1, &egl.depth);
    }
    if (previous != EGL_NO_CONTEXT && previous != egl.context) {
      eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
    } else {
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, egl.context);
  }
  // Dropping the last reference to the display terminates it.
  egl_.reset();
}

}  // namespace orvane
