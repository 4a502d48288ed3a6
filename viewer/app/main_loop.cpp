#include "app/main_loop.h"

#include <cstdio>

#include "platform/platform.h"

namespace orvane {
namespace {

// While minimized nothing is drawn, but held keys still act each pass: wake up this often.
constexpr int kMinimizedWaitMs = 50;
// How long frames go on after a window change. A full-screen window is sized by the window
// manager after it is shown; the GL buffer follows only then, and SDL, which already counts
// the window at its full-screen size, reports no change: a single frame would stay cut off.
constexpr unsigned kSettleMs = 1000;

}  // namespace

void MainLoop::unsettle() { settleUntilMs_ = platform::milliseconds() + kSettleMs; }

bool MainLoop::settling() const {
  return static_cast<int>(settleUntilMs_ - platform::milliseconds()) > 0;
}

int MainLoop::run() {
  unsettle();
  for (;;) {
    if (std::optional<InputEvent> event = platform::pollEvent()) {
      // A pass that takes an event does nothing else.
      if (!handle(*event)) return kExitOk;
      continue;
    }
    const bool done = escapeEndsLoop(controls_, active_);
    if (active_ && !done) {
      // With both speeds 0 and the frames owed since the last change drawn, the frame would
      // equal the one on screen.
      bool rotating = view_.xSpeed != 0.0f || view_.ySpeed != 0.0f;
      if (frames_.due() || rotating || settling()) {
        window_.drawFrame(star_, view_);
        frames_.drawn();
      }
    }
    // Keys are applied even in the pass that ends the loop, and while minimized.
    if (!applyPass()) return kExitFailure;
    if (done || !idle()) return kExitOk;
  }
}

bool MainLoop::handle(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
      pressKey(controls_, event.key);
      break;
    case InputKind::KeyUp:
      releaseKey(controls_, event.key);
      break;
    case InputKind::Quit:
      return false;
    case InputKind::Activity:
      active_ = event.active;
      frames_.changed();
      unsettle();
      break;
    case InputKind::Resized:
      window_.resize(event.width, event.height);
      frames_.changed();
      unsettle();
      break;
    case InputKind::Exposed:
      frames_.changed();
      break;
  }
  return true;
}

bool MainLoop::applyPass() {
  KeyRequests requests = applyKeys(controls_, view_);
  if (requests.viewChanged) frames_.changed();
  if (requests.regenerate) star_.regenerate(stdout);
  if (requests.toggleFullscreen) {
    const bool fullscreen = !window_.fullscreen();
    window_.destroy();
    if (!window_.create(fullscreen)) return false;
    unsettle();
  }
  return true;
}

bool MainLoop::idle() {
  std::optional<InputEvent> event;
  if (!active_) {
    event = platform::waitEvent(kMinimizedWaitMs);
  } else if (!frames_.due() && !settling() && isStill(controls_, view_)) {
    event = platform::waitEvent(-1);
  }
  // The event that woke us counts as the next pass's event, as if it had been polled.
  return !event || handle(*event);
}

}  // namespace orvane
