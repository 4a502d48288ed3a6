// Only the size of the clipboard's text is asked for (a zero-length property read), so even a
// huge clipboard costs nothing to measure.
#include "platform/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <memory>

namespace orvane {
namespace platform {
namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

struct XFreer {
  void operator()(unsigned char* p) const {
    if (p != nullptr) XFree(p);
  }
};

// Waits for the answer to our request; false when none came in time.
bool waitForSelection(Display* d, Window w, int timeoutMs, XEvent& event) {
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

X11ClipboardProbe probeX11Clipboard(int timeoutMs) {
  X11ClipboardProbe probe;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return probe;
  Display* d = display.get();
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  if (XGetSelectionOwner(d, clipboard) == None) {
    probe.kind = X11ClipboardProbe::NoText;
    return probe;
  }
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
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
