// Only the size of the clipboard's text is asked for (a zero-length property read), so even a
// huge clipboard costs nothing to measure.
#include "x11_clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace orvane {
namespace platform {
namespace {

// The probe's connection while it is open, so that an error on it can be told from SDL's.
Display* gProbeDisplay = nullptr;

struct DisplayCloser {
  void operator()(Display* d) const {
    if (d == gProbeDisplay) gProbeDisplay = nullptr;
    XCloseDisplay(d);
  }
};

// The resource of the last error reported: one mishap (a late answer to a window that is gone)
// fails several requests in a row, and one line says it.
XID gLastFailedResource = None;

// No protocol request here: Xlib forbids them in an error handler.
int reportError(Display* d, XErrorEvent* error) {
  if (error->resourceid != None && error->resourceid == gLastFailedResource) return 0;
  gLastFailedResource = error->resourceid;
  char text[160] = "";
  XGetErrorText(d, error->error_code, text, sizeof text);
  std::fprintf(stderr, "orvane: X error%s, going on: %s (request %u)\n",
               d == gProbeDisplay ? " on the clipboard's connection" : "", text,
               static_cast<unsigned>(error->request_code));
  return 0;
}

struct XFreer {
  void operator()(unsigned char* p) const {
    if (p != nullptr) XFree(p);
  }
};

// Waits for the answer to our request; false when none came in time.
bool waitForSelection(Display* d, ::Window w, int timeoutMs, XEvent& event) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(d) > 0) {
      XNextEvent(d, &event);
      if (event.type == SelectionNotify && event.xselection.requestor == w) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
  }
}

}  // namespace

unsigned long sdlClipboardOwner() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return None;
  }
  // On SDL's connection, so after SDL's own request that took the clipboard.
  Display* d = info.info.x11.display;
  return XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
}

void reportX11ErrorsAndGoOn() { XSetErrorHandler(reportError); }

X11ClipboardProbe probeX11Clipboard(int timeoutMs, unsigned long ownWindow) {
  X11ClipboardProbe probe;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return probe;
  Display* d = display.get();
  gProbeDisplay = d;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const ::Window owner = XGetSelectionOwner(d, clipboard);
  if (owner == None) {
    probe.kind = X11ClipboardProbe::NoText;
    return probe;
  }
  // Asking ourselves would wait for an answer only our own event loop can give; and the answer,
  // given late, would go to a window already destroyed.
  if (ownWindow != None && owner == ownWindow) {
    probe.kind = X11ClipboardProbe::Ours;
    return probe;
  }
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom property = XInternAtom(d, "ORVANE_CLIPBOARD_PROBE", False);
  const Atom incremental = XInternAtom(d, "INCR", False);
  XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
  XFlush(d);
  XEvent event{};
  if (!waitForSelection(d, w, timeoutMs, event)) {
    probe.kind = X11ClipboardProbe::NoAnswer;
    XDestroyWindow(d, w);
    return probe;
  }
  if (event.xselection.property == None) {
    probe.kind = X11ClipboardProbe::NoText;
    XDestroyWindow(d, w);
    return probe;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* raw = nullptr;
  // Length 1 (one 32-bit unit): INCR's whole value, or the start of plain text.
  if (XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &items,
                         &after, &raw) == Success) {
    std::unique_ptr<unsigned char, XFreer> data(raw);
    probe.kind = X11ClipboardProbe::Text;
    if (type == incremental) {
      // Sent in pieces because it is large; the size, a lower bound, is optional.
      probe.inPieces = true;
      if (format == 32 && items == 1) {
        probe.bytes = static_cast<std::size_t>(*reinterpret_cast<const long*>(data.get()));
      }
    } else {
      probe.bytes = items * static_cast<unsigned long>(format / 8) + after;
    }
  }
  XDestroyWindow(d, w);
  return probe;
}

}  // namespace platform
}  // namespace orvane
