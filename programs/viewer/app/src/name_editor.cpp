#include "app/name_editor.h"

#include <vector>

#include "orvane/catalogue/entry.h"
#include "orvane/text/utf8.h"

namespace orvane {
namespace {

// The name's characters as the window counts and draws them, one for each byte that is not a
// continuation byte: the name is well formed (typed characters are checked, catalogued names were).
std::vector<text::Utf8Character> nameCharacters(std::string_view name) {
  return text::utf8Characters(name, text::Malformed::JoinsPrevious);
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
      const std::vector<text::Utf8Character> characters = nameCharacters(name_);
      name_.erase(characters.empty()
                      ? 0
                      : static_cast<std::size_t>(characters.back().bytes.data() - name_.data()));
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
  std::size_t characters = nameCharacters(name_).size();
  bool changed = false;
  for (std::size_t at = 0; at < typed.size() && characters < kMaxNameCharacters;) {
    const std::size_t length = text::decodeUtf8(typed, at).length;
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
