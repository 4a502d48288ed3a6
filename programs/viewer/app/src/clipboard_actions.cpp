/*
 * Moves keys between the clipboard and the shown system. Paste reads at most kLongestKeyText of
 * clipboard text, parses it as a key and asks the context to show that system. Copy writes the
 * shown key as decimal text. Each failure is told through the status channel and returns before
 * the shown system changes.
 */
#include "clipboard_actions.h"

#include <string>

#include "app/clipboard_key.h"
#include "orvane/cli/key_argument.h"
#include "orvane/cli/printable.h"
#include "platform/platform.h"

namespace orvane {

void ClipboardActions::paste() {
  StatusChannel& status = context_.status();
  const platform::ClipboardText read = platform::readClipboard(kLongestKeyText);
  if (read.status == platform::ClipboardText::Unreadable) {
    status.tell("cannot read the clipboard: " + read.reason);
    return;
  }
  if (read.status == platform::ClipboardText::TooLarge) {
    const std::string size = read.bytes > 0 ? " (" + std::to_string(read.bytes) + " bytes)" : "";
    status.tell("the clipboard holds more text than a key could ever be" + size);
    return;
  }
  const std::string& text = read.text;
  int32_t key = 0;
  if (!keyFromClipboardText(text, key)) {
    status.tell(text.empty() ? "the clipboard holds no text, so no key to show"
                            : "the clipboard's text " + notAKey(printableExcerpt(text)));
    return;
  }
  // With History::Keep the system shown now is pushed first, so going back returns to it.
  context_.showKey(key, History::Keep);
}

void ClipboardActions::copy() {
  const std::string text = std::to_string(context_.shown().key);
  std::string error;
  if (platform::setClipboardText(text, error)) {
    context_.status().tell("copied key " + text + " to the clipboard");
  } else {
    context_.status().tell("cannot copy to the clipboard: " + error);
  }
}

}  // namespace orvane
