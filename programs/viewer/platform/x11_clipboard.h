// What the X11 clipboard holds, asked of the X server on a connection of our own before SDL reads
// it: SDL reads text too large for one transfer (X11's INCR protocol, which it does not follow)
// as no text at all, and after such a read the owner is busy with SDL's unfinished transfer.
// Private to the platform layer.
#pragma once

#include <cstddef>

namespace orvane {
namespace platform {

struct X11ClipboardProbe {
  enum Kind {
    Unknown,   // no X display: SDL's reading stands
    NoAnswer,  // the owner did not answer in time
    NoText,    // no owner, or an owner that offers no text
    Text,      // text of `bytes` bytes (at least that many when sent in pieces)
  } kind = Unknown;
  std::size_t bytes = 0;
  // Text X11 sends in pieces (INCR): always far more than one request holds, `bytes` then a
  // lower bound or 0 when the owner does not say.
  bool inPieces = false;
};

// Waits at most `timeoutMs` for the clipboard's owner to answer.
X11ClipboardProbe probeX11Clipboard(int timeoutMs);

}  // namespace platform
}  // namespace orvane
