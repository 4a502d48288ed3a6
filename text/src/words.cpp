/*
 * Wraps a text's words into lines, with one template serving both byte strings and code-point
 * strings; the ASCII starts from Wrapping are widened to match the character type. Words are taken
 * between single spaces, so a run of spaces yields empty words that keep their spacing. A line
 * breaks only before a word that is not its first, and words too long for a line are cut into
 * pieces when cutLongWords is set.
 */
#include "orvane/text/words.h"

namespace orvane::text {
namespace {

template <class Char>
std::basic_string<Char> widened(const std::string& ascii) {
  return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char>
std::vector<std::basic_string<Char>> wrap(std::basic_string_view<Char> text,
                                          const Wrapping& wrapping) {
  using String = std::basic_string<Char>;
  std::vector<String> lines;
  String line = widened<Char>(wrapping.firstStart);
  std::size_t start = line.size();  // where the line's words begin
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(Char(' '), at);
    const std::basic_string_view<Char> word =
        text.substr(at, space == String::npos ? String::npos : space - at);
    at = space == String::npos ? text.size() : space + 1;
    // A line's first word never breaks it, even after a start wider than the line. Otherwise "one
    // twoxxxx" at width 10 breaks before the second word, since 3 + 1 + 7 is 11.
    const bool first = line.size() == start;
    if (!first && line.size() + 1 + word.size() > wrapping.width) {
      lines.push_back(line);
      line = widened<Char>(wrapping.nextStart);
      start = line.size();
    }
    // An empty word from a doubled space still adds its separating space, which is how a run of
    // spaces survives.
    if (line.size() != start) line += Char(' ');
    line += word;
    // Each piece taken off is exactly `width` long and includes any start text, and the rest keeps
    // no start. Setting start to 0 lets the next word follow a non-empty rest after a space.
    while (wrapping.cutLongWords && line.size() > wrapping.width) {
      lines.push_back(line.substr(0, wrapping.width));
      line.erase(0, wrapping.width);
      start = 0;
    }
  }
  // An empty line is not kept, so an empty text with no first start gives no lines, and a word cut
  // into exact multiples of the width leaves no blank line behind.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> wrapWords(std::string_view text, const Wrapping& wrapping) {
  return wrap(text, wrapping);
}

std::vector<std::u32string> wrapWords(std::u32string_view text, const Wrapping& wrapping) {
  return wrap(text, wrapping);
}

}  // namespace orvane::text
