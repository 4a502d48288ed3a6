// Ctrl+C and Ctrl+V: the shown system's key onto the clipboard, and the system of the key found
// there shown. Every failure of the clipboard is a line on stderr; nothing else changes.
#pragma once

#include "app/action_context.h"

namespace orvane {

class ClipboardActions {
 public:
  explicit ClipboardActions(ActionContext& context) : context_(context) {}

  // Ctrl+V: a fresh system from the key on the clipboard, traced and reported as at start-up.
  void paste();
  // Ctrl+C: the shown system's key, as decimal text.
  void copy();

 private:
  ActionContext& context_;
};

}  // namespace orvane
