// What the actions of the keys may ask of the loop that runs them: the system on screen, another
// one shown in its place, a line for the user, a frame drawn again. Each concern (searching, the
// sector, the catalogue, the clipboard, pictures) is handed this much and no more.
#pragma once

#include <cstdint>
#include <string>

#include "app/status_channel.h"
#include "orvane/generation/star.h"

namespace orvane {

// Whether the system on screen is kept for Backspace when another is shown in its place.
enum class History { Keep, Skip };

class ActionContext {
 public:
  // The system on screen.
  virtual const Star& shown() const = 0;
  // Shows the system of `key` as Ctrl+V does: a fresh record, traced and reported on stdout (and
  // flushed). A running search is stopped first: it no longer has a place to start from.
  virtual void showKey(int32_t key, History history) = 0;
  // The shown system's title is to be worked out again: its entry in the catalogue changed.
  virtual void retitle() = 0;
  // Every line for the user goes here.
  virtual StatusChannel& status() = 0;
  // The next frame differs from the one on screen.
  virtual void redraw() = 0;
  // The settings' title, which the window shows when nothing else is to be named.
  virtual const char* baseTitle() const = 0;
  // Milliseconds from any fixed start, as the platform counts them.
  virtual unsigned now() const = 0;

 protected:
  ~ActionContext() = default;
};

}  // namespace orvane
