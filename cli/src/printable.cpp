/*
 * Shortens text for messages: blanks are trimmed from both ends, at most `limit` bytes are kept,
 * each byte outside printable ASCII becomes '?', and "..." marks a cut.
 */
#include "orvane/cli/printable.h"

namespace orvane {
namespace {

constexpr char kBlanks[] = " \t\r\n\v\f";

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Empty or all-blank text gives an empty excerpt.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string printableExcerpt(std::string_view untrimmed, std::size_t limit) {
  const std::string_view text = trimBlanks(untrimmed);
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    shown += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  if (text.size() > limit) shown += "...";
  return shown;
}

}  // namespace orvane
