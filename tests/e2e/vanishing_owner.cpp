// A clipboard owner that vanishes in the middle of a transfer: it takes the CLIPBOARD selection,
// says "ready" on stdout, and ends at the first request for its text without answering it, as a
// program that crashes or is killed then would. The reader is left waiting for an answer from a
// window that no longer exists.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "vanishing_owner: no X display\n");
    return 1;
  }
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  if (XGetSelectionOwner(d, clipboard) != w) {
    std::fprintf(stderr, "vanishing_owner: could not take the clipboard\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == SelectionRequest) {
      std::printf("asked\n");
      std::fflush(stdout);
      // Gone without a word, and without closing the connection politely.
      std::_Exit(0);
    }
  }
}
