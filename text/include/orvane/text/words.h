// Words wrapped to a width: the viewer's messages along the bottom of the window and the
// programs' --help entries wrap the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::text {

struct Wrapping {
  std::size_t width = 80;     // bytes a line may take, its start included
  std::string firstStart;     // what the first line starts with (a --help entry's option names)
  std::string nextStart;      // what every later line starts with (the description's indent)
  bool cutLongWords = false;  // a word longer than a line is cut at the width; else it overflows
};

// `text`'s words, split at each space, as lines of at most `wrapping.width` bytes; a line's
// first word goes on it whatever its length, and every space between two words of a line is kept
// as it was. No line when `text` has no word and the first line starts with nothing.
std::vector<std::string> wrapWords(std::string_view text, const Wrapping& wrapping);
// The same for a text of code points, a line's width counted in characters; the starts are
// taken as ASCII.
std::vector<std::u32string> wrapWords(std::u32string_view text, const Wrapping& wrapping);

}  // namespace orvane::text
