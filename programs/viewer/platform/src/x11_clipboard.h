// What the X11 clipboard holds, asked of the X server on a connection of our own before SDL reads
// it: SDL reads text too large for one transfer (X11's INCR protocol, which it does not follow)
// as no text at all, and after such a read the owner is busy with SDL's unfinished transfer.
// Private to the platform layer.
//
// Xlib's own answer to an X error is to print it and end the program. An error is no reason to
// end a viewer (a late answer to a clipboard request that timed out, say, names a window that is
// gone), so the viewer installs a handler that reports it in one line and goes on.
#pragma once

#include <cstddef>

namespace orvane {
namespace platform {

struct X11ClipboardProbe {
  enum Kind {
    Unknown,   // no X display: SDL's reading stands
    NoAnswer,  // the owner did not answer in time
    NoText,    // no owner, or an owner that offers no text
    Ours,      // the owner is this program, which cannot answer while it waits: SDL reads it
    Text,      // text of `bytes` bytes (at least that many when sent in pieces)
  } kind = Unknown;
  std::size_t bytes = 0;
  // Text X11 sends in pieces (INCR): always far more than one request holds, `bytes` then a
  // lower bound or 0 when the owner does not say.
  bool inPieces = false;
};

// Waits at most `timeoutMs` for the clipboard's owner to answer. `ownWindow` is the window this
// program owns the clipboard with (None, 0, when it never took it).
X11ClipboardProbe probeX11Clipboard(int timeoutMs, unsigned long ownWindow);

// The clipboard's owner as SDL's own X connection sees it: asked right after SDL takes the
// clipboard, it is the window SDL serves it from. None (0) when SDL is not on X11.
unsigned long sdlClipboardOwner();

// Replaces Xlib's handler, which ends the program, with one that prints one line on stderr
// (saying whether it came on the clipboard's connection) and goes on. For every X connection
// of the process: SDL's too.
void reportX11ErrorsAndGoOn();

}  // namespace platform
}  // namespace orvane
