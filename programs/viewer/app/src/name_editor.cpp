#include "app/name_editor.h"

#include "orvane/catalogue/entry.h"

namespace orvane {
namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the UTF-8 character starting at `at`, or 0 when none starts there.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (at + length > text.size()) return 0;
  return isValidUtf8(text.substr(at, length)) ? length : 0;
}

std::size_t countCharacters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += isContinuation(byte) ? 0 : 1;
  return count;
}

}  // namespace

void NameEditor::open(int32_t key, std::string name) {
  open_ = true;
  edited_ = false;
  saving_ = false;
  key_ = key;
  name_ = std::move(name);
}

void NameEditor::fill(std::string name) {
  if (!edited_) name_ = std::move(name);
}

NameEditor::Outcome NameEditor::press(Key key, std::string_view typed) {
  if (saving_) return key == Key::Escape ? Outcome::Cancel : Outcome::Ignored;
  switch (key) {
    case Key::Return:
      return Outcome::Save;
    case Key::Escape:
      return Outcome::Cancel;
    case Key::Backspace: {
      if (name_.empty()) return Outcome::Ignored;
      // Back over the continuation bytes to the character's first byte.
      std::size_t at = name_.size() - 1;
      while (at > 0 && isContinuation(name_[at])) --at;
      name_.erase(at);
      edited_ = true;
      return Outcome::Changed;
    }
    default:
      return type(typed) ? Outcome::Changed : Outcome::Ignored;
  }
}

bool NameEditor::type(std::string_view typed) {
  if (saving_) return false;
  // Whole characters, each checked as a name would be: what cannot be saved is never typed.
  std::size_t characters = countCharacters(name_);
  bool changed = false;
  for (std::size_t at = 0; at < typed.size() && characters < kMaxNameCharacters;) {
    const std::size_t length = characterLength(typed, at);
    if (length == 0) {
      ++at;
      continue;
    }
    const std::string_view character = typed.substr(at, length);
    at += length;
    if (!checkName(character).empty()) continue;  // a control character
    name_ += character;
    ++characters;
    changed = true;
  }
  edited_ = edited_ || changed;
  return changed;
}

WindowText NameEditor::text() const {
  WindowText text;
  if (!open_) return text;
  text.prompt = saving_ ? "Saving the name of system " + std::to_string(key_) +
                             " (Escape closes this; the save goes on):"
                       : "Name of system " + std::to_string(key_) + " (Enter saves, Escape cancels):";
  text.field = name_;
  return text;
}

}  // namespace orvane
