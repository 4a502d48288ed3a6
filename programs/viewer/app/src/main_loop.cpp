#include "main_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/selection.h"
#include "app/whereabouts.h"
#include "orvane/render/picking.h"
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

MainLoop::MainLoop(Star& star, ViewerWindow& window, ViewerCatalogue& catalogue,
                   StatusChannel& status, StepSettings stepping)
    : star_(star),
      window_(window),
      status_(status),
      settings_(std::move(stepping)),
      search_(*this, settings_),
      sector_(*this, settings_.sector),
      map_(*this, settings_.sector, settings_.filter),
      catalogue_(*this, catalogue),
      clipboard_(*this),
      pictures_(*this),
      reportFrames_(std::getenv("ORVANE_REPORT_FRAMES") != nullptr) {
  status_.onWindowLineChange([this] { frames_.changed(); });
  systemShown();
}

MainLoop::~MainLoop() { status_.onWindowLineChange(nullptr); }

unsigned MainLoop::now() const { return platform::milliseconds(); }

void MainLoop::unsettle() { settleUntilMs_ = platform::milliseconds() + kSettleMs; }

bool MainLoop::settling() const {
  return static_cast<int>(settleUntilMs_ - platform::milliseconds()) > 0;
}

Status MainLoop::run() {
  showTitle();
  const Status code = loop();
  // Escape quits at once: the scan's workers stop within a chunk of keys, and the catalogue's
  // reads are dropped (a name on its way to the catalogue is not).
  search_.stop();
  catalogue_.finish();
  return code;
}

Status MainLoop::loop() {
  unsettle();
  // A message told before the window opened stays its whole time from now.
  status_.restartWindowLine();
  for (;;) {
    status_.expire();
    if (std::optional<InputEvent> event = platform::pollEvent()) {
      // A pass that takes an event does nothing else.
      if (!handle(*event)) return kDone;
      continue;
    }
    const bool done = escapeEndsLoop(controls_, active_);
    if (active_ && !done) {
      // With both speeds 0 and the frames owed since the last change drawn, the frame would
      // equal the one on screen.
      // The map stands still: nothing turns behind it.
      bool rotating = !map_.up() && (view_.xSpeed != 0.0f || view_.ySpeed != 0.0f);
      if (frames_.due() || rotating || settling()) {
        // The picture is taken from the frame that settles a change: the one left on screen.
        const bool takePicture = pictures_.wanted() && frames_.settlesWithThisFrame();
        PixelImage picture;
        if (map_.up()) {
          drawMap(takePicture ? &picture : nullptr);
        } else {
          drawnView_ = view_;
          window_.drawFrame(star_, view_, windowText(), takePicture ? &picture : nullptr);
        }
        frames_.drawn();
        ++framesDrawn_;
        if (takePicture) pictures_.save(picture);
      }
    }
    // Keys are applied even in the pass that ends the loop, and while minimized.
    if (!applyPass()) return kFailed;
    search_.follow();
    catalogue_.follow();
    if (std::optional<std::map<int32_t, std::string>> names = catalogue_.takeNames()) {
      map_.setNames(*names);
    }
    showTitle();
    if (done || !idle()) return kDone;
  }
}

bool MainLoop::handle(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
      if (reportFrames_) {
        // An answer of the catalogue still to come may change the picture (the editor's name), and
        // so does a line in the window going when its time is up. A search's progress never
        // settles: it is left out, or no picture taken while it runs could be.
        const bool lineToGo = status_.msUntilExpiry() >= 0 && !search_.running();
        const bool owed = frames_.due() || settling() || view_.xSpeed != 0.0f ||
                          view_.ySpeed != 0.0f || catalogue_.waiting() || lineToGo;
        status_.say("frames drawn: " + std::to_string(framesDrawn_) +
                    (owed ? " (more to come)" : " (idle)"));
      }
      if (!keyForLoop(event)) pressKey(controls_, event.key);
      break;
    case InputKind::KeyUp:
      catalogue_.keyUp(event.key);
      releaseKey(controls_, event.key);
      break;
    case InputKind::Text:
      catalogue_.type(event.text);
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
    case InputKind::MouseDown:
      if (map_.up()) {
        map_.press({event.x, event.y});
        break;
      }
      mouse_.press({event.x, event.y});
      break;
    case InputKind::MouseDrag: {
      if (map_.up()) {
        map_.drag({event.x, event.y});
        break;
      }
      int width = 0;
      int height = 0;
      window_.drawableSize(width, height);
      if (mouse_.drag({event.x, event.y}, width, view_)) frames_.changed();
      break;
    }
    case InputKind::MouseUp:
      if (map_.up()) {
        map_.release({event.x, event.y});
        break;
      }
      if (std::optional<MousePoint> click = mouse_.release({event.x, event.y})) select(*click);
      break;
    case InputKind::Wheel:
      if (map_.up()) {
        map_.wheel(event.notches, {event.x, event.y});
        break;
      }
      zoomByWheel(event.notches, view_);
      frames_.changed();
      break;
  }
  return true;
}

bool MainLoop::applyPass() {
  KeyRequests requests = applyKeys(controls_, view_);
  if (requests.viewChanged) frames_.changed();
  if (requests.regenerate) roll(!rolledLastPass_);
  rolledLastPass_ = requests.regenerate;
  if (requests.goBack) goBack();
  if (requests.nextMatch) search_.step(Direction::Forward);
  if (requests.previousMatch) search_.step(Direction::Backward);
  if (requests.nextCatalogued) catalogue_.step(Direction::Forward);
  if (requests.previousCatalogued) catalogue_.step(Direction::Backward);
  if (requests.hexUp) sector_.move(HexMove::Up);
  if (requests.hexDown) sector_.move(HexMove::Down);
  if (requests.hexLeft) sector_.move(HexMove::Left);
  if (requests.hexRight) sector_.move(HexMove::Right);
  if (requests.pasteKey) clipboard_.paste();
  if (requests.copyKey) clipboard_.copy();
  if (requests.savePicture) pictures_.want();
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
  } else if (!frames_.due() && !settling() && isStill(controls_, stillView())) {
    // A running search is followed even when nothing else moves, the catalogue's answers are
    // taken as they come, and a message goes in time.
    int timeoutMs = search_.running() ? SearchActions::kFollowMs : -1;
    if (catalogue_.waiting()) {
      timeoutMs = timeoutMs < 0 ? CatalogueActions::kFollowMs
                                : std::min(timeoutMs, CatalogueActions::kFollowMs);
    }
    if (const int left = status_.msUntilExpiry(); left >= 0) {
      timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
    }
    event = platform::waitEvent(timeoutMs);
  }
  // The event that woke us counts as the next pass's event, as if it had been polled.
  return !event || handle(*event);
}

bool MainLoop::keyForLoop(const InputEvent& event) {
  // The map takes the keys while it is up, before the name editor could: B there is no name.
  if (map_.up()) return map_.keyDown(event.key);
  if (catalogue_.keyDown(event.key, event.text)) return true;
  if (!map_.keyDown(event.key)) return false;
  // Names may have been given since the map was last up: they are read again each time.
  if (map_.up()) {
    const Sector& sector = *settings_.sector;
    catalogue_.askNames(sector.first(), sector.keyOf(Hex{sector.size().columns, sector.size().rows}));
  }
  return true;
}

ViewState MainLoop::stillView() const {
  if (!map_.up()) return view_;
  ViewState still = view_;
  still.xSpeed = still.ySpeed = 0.0f;
  return still;
}

void MainLoop::drawMap(PixelImage* picture) {
  int width = 0;
  int height = 0;
  window_.drawableSize(width, height);
  map_.fit(width, height);
  // The map's own caption says where the highlight is; the corner line would cover it.
  WindowText text = windowText();
  text.corner.clear();
  window_.drawMap(map_.map(), map_.view(), map_.marks(), text, picture);
}

void MainLoop::select(MousePoint at) {
  int width = 0;
  int height = 0;
  window_.drawableSize(width, height);
  // Through the middle of the pixel clicked, against the picture the user sees.
  const std::optional<int> body =
      pickBody(star_, drawnView_, width, height, at.x + 0.5, at.y + 0.5);
  if (!body) return;
  view_.selectedPlanet = *body;
  frames_.changed();
}

void MainLoop::roll(bool firstPassOfPress) {
  // One step back per press: a held Enter rolls every pass (and a tap may roll twice, across
  // a change of second), but going back returns to the system from before the press.
  if (firstPassOfPress) {
    search_.drop();
    history_.push(star_);
  }
  star_.regenerate(stdout);
  // As for a shown key: a reader of a pipe sees the dice of the roll now, not at exit.
  std::fflush(stdout);
  systemShown();
}

void MainLoop::goBack() {
  if (!history_.popInto(star_)) {
    status_.tell("no earlier system to go back to");
    return;
  }
  search_.drop();
  view_.selectedPlanet = selectionAfterMove(star_, view_.selectedPlanet);
  systemShown();
  frames_.changed();
}

void MainLoop::showKey(int32_t key, History history) {
  search_.drop();
  if (history == History::Keep) history_.push(star_);
  // A fresh record, as at start-up: nothing of the shown system carries over.
  const Star fresh;
  star_.copyFrom(fresh);
  star_.regenerate(key, stdout);
  star_.printReport(stdout);
  // Someone reading a pipe sees each system as it is shown.
  std::fflush(stdout);
  view_.selectedPlanet = selectionAfterMove(star_, view_.selectedPlanet);
  systemShown();
  frames_.changed();
}

void MainLoop::systemShown() {
  Whereabouts where;
  where.key = star_.key;
  where.hex = sector_.hex(star_.key);
  where.entry = catalogue_.entry(star_.key);
  systemTitle_ = whereTitle(window_.baseTitle(), where);
  const std::string corner = cornerLine(where);
  if (corner != corner_) frames_.changed();
  corner_ = corner;
  showTitle();
}

void MainLoop::showTitle() {
  window_.setTitle(search_.title().empty() ? systemTitle_ : search_.title());
}

WindowText MainLoop::windowText() const {
  WindowText text = catalogue_.text();
  text.message = status_.windowLine();
  text.corner = corner_;
  return text;
}

}  // namespace orvane
