/*
 * Turns clipboard text into a key: blanks are cut from both ends, and parseKey reads what remains.
 */
#include "app/clipboard_key.h"

#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

constexpr char kBlanks[] = " \t\r\n\v\f";

std::string trimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Empty or all-blank text becomes an empty string for parseKey.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

bool keyFromClipboardText(const std::string& text, int32_t& key) {
  return parseKey(trimBlanks(text), key);
}

}  // namespace orvane
