#include "app/main_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "app/clipboard_key.h"
#include "app/picture_file.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/printable.h"
#include "platform/platform.h"
#include "orvane/render/picking.h"

namespace orvane {
namespace {

// While minimized nothing is drawn, but held keys still act each pass: wake up this often.
constexpr int kMinimizedWaitMs = 50;
// How often the title follows a running search's progress, and the loop looks for its end.
constexpr int kSearchPollMs = 100;
// How long frames go on after a window change. A full-screen window is sized by the window
// manager after it is shown; the GL buffer follows only then, and SDL, which already counts
// the window at its full-screen size, reports no change: a single frame would stay cut off.
constexpr unsigned kSettleMs = 1000;
// How long a message stays in the window; stderr keeps it for good.
constexpr unsigned kMessageMs = 8000;

}  // namespace

MainLoop::MainLoop(Star& star, ViewerWindow& window, ViewerCatalogue& catalogue,
                   StepSettings stepping)
    : star_(star),
      window_(window),
      catalogue_(catalogue),
      stepping_(std::move(stepping)),
      reportFrames_(std::getenv("ORVANE_REPORT_FRAMES") != nullptr) {
  tellCatalogue();
  systemShown();
}

void MainLoop::unsettle() { settleUntilMs_ = platform::milliseconds() + kSettleMs; }

bool MainLoop::settling() const {
  return static_cast<int>(settleUntilMs_ - platform::milliseconds()) > 0;
}

void MainLoop::searchFirstFrom(int32_t key) {
  searchingFirst_ = true;
  searchFrom_ = key;
  search_.start(key, true, StepDirection::Forward, startRange(key).count(), stepping_.filter,
                stepping_.jobs);
}

int MainLoop::run() {
  titleTheHex();
  const int code = loop();
  // Escape quits at once: the scan's workers stop within a chunk of keys.
  search_.stop();
  return code;
}

int MainLoop::loop() {
  unsettle();
  // A message told before the window opened stays its whole time from now.
  if (!message_.empty()) messageUntilMs_ = platform::milliseconds() + kMessageMs;
  for (;;) {
    expireMessage();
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
        // The picture is taken from the frame that settles a change: the one left on screen.
        const bool takePicture = pictureWanted_ && frames_.settlesWithThisFrame();
        PixelImage picture;
        drawnView_ = view_;
        window_.drawFrame(star_, view_, windowText(), takePicture ? &picture : nullptr);
        frames_.drawn();
        ++framesDrawn_;
        if (takePicture) {
          pictureWanted_ = false;
          savePicture(picture);
        }
      }
    }
    // Keys are applied even in the pass that ends the loop, and while minimized.
    if (!applyPass()) return kExitFailure;
    followSearch();
    titleTheHex();
    if (done || !idle()) return kExitOk;
  }
}

bool MainLoop::handle(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
      if (reportFrames_) {
        const bool owed =
            frames_.due() || settling() || view_.xSpeed != 0.0f || view_.ySpeed != 0.0f;
        std::fprintf(stderr, "orvane: frames drawn: %lu (%s)\n", framesDrawn_,
                     owed ? "more to come" : "idle");
      }
      if (editor_.isOpen()) {
        at(keysOfEditor_, event.key) = true;
        edit(event);
        break;
      }
      if (at(keysOfEditor_, event.key)) break;
      if (event.key == Key::B) {
        at(keysOfEditor_, event.key) = true;
        openEditor();
        break;
      }
      pressKey(controls_, event.key);
      break;
    case InputKind::KeyUp:
      at(keysOfEditor_, event.key) = false;
      releaseKey(controls_, event.key);
      break;
    case InputKind::Text:
      if (editor_.isOpen() && editor_.type(event.text)) frames_.changed();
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
      mouse_.press({event.x, event.y});
      break;
    case InputKind::MouseDrag: {
      int width = 0;
      int height = 0;
      window_.drawableSize(width, height);
      if (mouse_.drag({event.x, event.y}, width, view_)) frames_.changed();
      break;
    }
    case InputKind::MouseUp:
      if (std::optional<MousePoint> click = mouse_.release({event.x, event.y})) select(*click);
      break;
    case InputKind::Wheel:
      zoomByWheel(event.notches, view_);
      frames_.changed();
      break;
  }
  return true;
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

void MainLoop::goBack() {
  if (!history_.popInto(star_)) {
    std::fprintf(stderr, "orvane: no earlier system to go back to\n");
    return;
  }
  dropSearch();
  systemShown();
  frames_.changed();
}

void MainLoop::pasteKey() {
  const platform::ClipboardText read = platform::readClipboard(kLongestKeyText);
  if (read.status == platform::ClipboardText::Unreadable) {
    std::fprintf(stderr, "orvane: cannot read the clipboard: %s\n", read.reason.c_str());
    return;
  }
  if (read.status == platform::ClipboardText::TooLarge) {
    const std::string size = read.bytes > 0 ? " (" + std::to_string(read.bytes) + " bytes)" : "";
    std::fprintf(stderr, "orvane: the clipboard holds more text than a key could ever be%s\n",
                 size.c_str());
    return;
  }
  const std::string& text = read.text;
  int32_t key = 0;
  if (!keyFromClipboardText(text, key)) {
    if (text.empty()) {
      std::fprintf(stderr, "orvane: the clipboard holds no text, so no key to show\n");
    } else {
      std::fprintf(stderr, "orvane: the clipboard's text %s\n",
                   notAKey(printableExcerpt(text)).c_str());
    }
    return;
  }
  dropSearch();
  showKey(key);
}

void MainLoop::showKey(int32_t key, bool keepHistory) {
  if (keepHistory) history_.push(star_);
  // A fresh record, as at start-up: nothing of the shown system carries over.
  const Star fresh;
  star_.copyFrom(fresh);
  star_.regenerate(key, stdout);
  star_.printReport(stdout);
  // Someone reading a pipe sees each system as it is shown.
  std::fflush(stdout);
  systemShown();
  frames_.changed();
}

void MainLoop::step(StepDirection direction) {
  if (search_.running()) return;
  if (stepping_.sector) {
    const SectorStep to = stepInSector(*stepping_.sector, star_.key, direction, stepping_.filter);
    if (to.key) {
      showKey(*to.key);
    } else {
      std::fprintf(stderr, "orvane: %s\n", to.why.c_str());
    }
    return;
  }
  const StepPlan plan = planStep(star_.key, direction, stepping_.filter.any());
  switch (plan.kind) {
    case StepPlan::Kind::NothingFurther:
      std::fprintf(stderr, "orvane: %s\n", nothingFurtherMessage(star_.key, direction).c_str());
      break;
    case StepPlan::Kind::Show:
      showKey(plan.key);
      break;
    case StepPlan::Kind::Search:
      searchingFirst_ = false;
      searchFrom_ = star_.key;
      search_.start(star_.key, false, direction, plan.range.count(), stepping_.filter,
                    stepping_.jobs);
      break;
  }
}

void MainLoop::moveHex(HexMove move) {
  if (!stepping_.sector) {
    std::fprintf(stderr,
                 "orvane: W, A, S and D move between the hexes of a sector; start orvane with "
                 "--sector KEY\n");
    return;
  }
  const SectorStep to = moveInSector(*stepping_.sector, star_.key, move);
  if (!to.key) {
    std::fprintf(stderr, "orvane: %s\n", to.why.c_str());
    return;
  }
  dropSearch();
  showKey(*to.key);
}

void MainLoop::titleTheHex() {
  if (!stepping_.sector || search_.running()) return;
  // systemShown() put the hex in the title, unless the catalogue's name is there.
  window_.setTitle(systemTitle_);
}

void MainLoop::followSearch() {
  if (!search_.running()) return;
  if (std::optional<MatchSearch::Outcome> outcome = search_.take()) {
    searchTitleShown_ = false;
    window_.setTitle(systemTitle_);
    if (outcome->key) {
      // The start's system replaces the one shown while looking for it: there is no going
      // back to a system that was never printed.
      showKey(*outcome->key, !searchingFirst_);
    } else if (searchingFirst_) {
      std::fprintf(stderr, "orvane: %s\n", nothingFoundMessage(searchFrom_).c_str());
    } else {
      std::fprintf(stderr, "orvane: %s\n",
                   nothingFurtherMessage(searchFrom_, search_.direction()).c_str());
    }
    searchingFirst_ = false;
    return;
  }
  const unsigned now = platform::milliseconds();
  if (!searchTitleShown_ || static_cast<int>(now - searchTitleMs_) >= kSearchPollMs) {
    searchTitleMs_ = now;
    searchTitleShown_ = true;
    window_.setTitle(searchingTitle(window_.baseTitle(), search_.direction(), search_.keysDone(),
                                    search_.keysTotal()));
  }
}

void MainLoop::dropSearch() {
  if (!search_.running()) return;
  search_.stop();
  searchTitleShown_ = false;
  window_.setTitle(systemTitle_);
  std::fprintf(stderr, "orvane: stopped searching: another system is shown\n");
  searchingFirst_ = false;
}

void MainLoop::copyKey() {
  const std::string text = std::to_string(star_.key);
  std::string error;
  if (platform::setClipboardText(text, error)) {
    std::fprintf(stderr, "orvane: copied key %s to the clipboard\n", text.c_str());
  } else {
    std::fprintf(stderr, "orvane: cannot copy to the clipboard: %s\n", error.c_str());
  }
}

void MainLoop::savePicture(const PixelImage& picture) {
  if (picture.pixels.empty()) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const SavedPicture saved = orvane::savePicture(picture, "", star_.key, local);
  if (saved.saved) {
    std::fprintf(stderr, "orvane: saved the picture as %s\n", saved.path.c_str());
  } else {
    std::fprintf(stderr, "orvane: could not save the picture: %s\n", saved.reason.c_str());
  }
}

bool MainLoop::applyPass() {
  KeyRequests requests = applyKeys(controls_, view_);
  if (requests.viewChanged) frames_.changed();
  if (requests.regenerate) {
    // One step back per press: a held Enter rolls every pass (and a tap may roll twice, across
    // a change of second), but going back returns to the system from before the press.
    if (!rolledLastPass_) {
      dropSearch();
      history_.push(star_);
    }
    star_.regenerate(stdout);
    // As for a shown key: a reader of a pipe sees the dice of the roll now, not at exit.
    std::fflush(stdout);
    systemShown();
  }
  rolledLastPass_ = requests.regenerate;
  if (requests.goBack) goBack();
  if (requests.nextMatch) step(StepDirection::Forward);
  if (requests.previousMatch) step(StepDirection::Backward);
  if (requests.nextCatalogued) stepCatalogue(true);
  if (requests.previousCatalogued) stepCatalogue(false);
  if (requests.hexUp) moveHex(HexMove::Up);
  if (requests.hexDown) moveHex(HexMove::Down);
  if (requests.hexLeft) moveHex(HexMove::Left);
  if (requests.hexRight) moveHex(HexMove::Right);
  if (requests.pasteKey) pasteKey();
  if (requests.copyKey) copyKey();
  if (requests.savePicture) pictureWanted_ = true;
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
    // A running search is followed even when nothing else moves, and a message goes in time.
    int timeoutMs = search_.running() ? kSearchPollMs : -1;
    if (!message_.empty()) {
      const int left = std::max(0, static_cast<int>(messageUntilMs_ - platform::milliseconds()));
      timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
    }
    event = platform::waitEvent(timeoutMs);
  }
  // The event that woke us counts as the next pass's event, as if it had been polled.
  return !event || handle(*event);
}

}  // namespace orvane

namespace orvane {

void MainLoop::systemShown() {
  const std::optional<CatalogueEntry> entry = catalogue_.entry(star_.key);
  if (entry) {
    systemTitle_ = catalogueTitle(window_.baseTitle(), *entry);
  } else if (stepping_.sector) {
    const std::string hex = sectorTitle(window_.baseTitle(), *stepping_.sector, star_.key);
    systemTitle_ = hex == window_.baseTitle() ? std::string() : hex;
  } else {
    systemTitle_.clear();
  }
  tellCatalogue();
  // A search's progress keeps the title until it ends.
  if (!searchTitleShown_) window_.setTitle(systemTitle_);
}

void MainLoop::openEditor() {
  std::string name;
  const bool ready = catalogue_.startNaming(star_.key, name);
  tellCatalogue();
  if (!ready) return;
  editor_.open(star_.key, std::move(name));
  frames_.changed();
}

void MainLoop::edit(const InputEvent& event) {
  switch (editor_.press(event.key, event.text)) {
    case NameEditor::Outcome::Ignored:
      break;
    case NameEditor::Outcome::Changed:
      frames_.changed();
      break;
    case NameEditor::Outcome::Save:
      saveName();
      break;
    case NameEditor::Outcome::Cancel:
      editor_.close();
      frames_.changed();
      break;
  }
}

void MainLoop::saveName() {
  if (catalogue_.saveName(editor_.key(), editor_.name())) {
    editor_.close();
    systemShown();
  }
  tellCatalogue();
  frames_.changed();
}

void MainLoop::stepCatalogue(bool forward) {
  const std::optional<int32_t> key = catalogue_.neighbour(star_.key, forward);
  tellCatalogue();
  if (!key) return;
  dropSearch();
  showKey(*key);
}

void MainLoop::tell(const std::string& line) {
  std::fprintf(stderr, "orvane: %s\n", line.c_str());
  message_ = line;
  messageUntilMs_ = platform::milliseconds() + kMessageMs;
  frames_.changed();
}

void MainLoop::tellCatalogue() {
  for (const std::string& line : catalogue_.takeLines()) tell(line);
}

void MainLoop::expireMessage() {
  if (message_.empty() || static_cast<int>(messageUntilMs_ - platform::milliseconds()) > 0) return;
  message_.clear();
  frames_.changed();
}

WindowText MainLoop::windowText() const {
  WindowText text = editor_.text();
  text.message = message_;
  return text;
}

}  // namespace orvane
