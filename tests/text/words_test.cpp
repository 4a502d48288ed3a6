/*
 * Checks wrapWords against a table of texts, each with the Wrapping it is wrapped by and the lines
 * it must give; cutting() builds a Wrapping that cuts long words, and indented() one with a start
 * for the first line and another for every later line.
 */
#include "orvane/text/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvane::text::Wrapping;
using orvane::text::wrapWords;

Wrapping cutting(std::size_t width) {
  Wrapping w;
  w.width = width;
  w.cutLongWords = true;
  return w;
}

Wrapping indented(std::size_t width, std::string first, std::string next) {
  Wrapping w;
  w.width = width;
  w.firstStart = std::move(first);
  w.nextStart = std::move(next);
  return w;
}

// `what` names the case in a failure's message; an empty `lines` means the wrap gives no line at
// all.
struct WrapCase {
  const char* what;
  std::string text;
  Wrapping wrapping;
  std::vector<std::string> lines;
};

TEST(Words, WrapAtSpacesToTheWidth) {
  // Traced: "abcdefg hi" at width 5 is cut to "abcde", and the rest "fg" then takes " hi" because
  // 2 + 1 + 2 is exactly 5; in "a  b" the empty word between the two spaces adds one space of its
  // own.
  const WrapCase cases[] = {
      {"nothing", "", cutting(10), {}},
      {"fits", "one two", cutting(10), {"one two"}},
      {"exactly the width", "one twoxxx", cutting(10), {"one twoxxx"}},
      {"one more breaks", "one twoxxxx", cutting(10), {"one", "twoxxxx"}},
      {"a long word is cut", "abcdefghijkl", cutting(5), {"abcde", "fghij", "kl"}},
      {"the cut's rest takes words after it", "abcdefg hi", cutting(5), {"abcde", "fg hi"}},
      {"spaces between words stay", "a  b", cutting(10), {"a  b"}},
      {"a leading space is dropped", " a", cutting(10), {"a"}},
      {"one trailing space is dropped", "a ", cutting(10), {"a"}},
      {"two leave one", "a  ", cutting(10), {"a "}},
      {"a long word overflows when not cut",
       "abcdefghijkl xy",
       indented(5, "", ""),
       {"abcdefghijkl", "xy"}},
      {"first line continues its start",
       "alpha beta gamma",
       indented(14, "-x    ", "      "),
       {"-x    alpha", "      beta", "      gamma"}},
      {"the first word stays on a long start",
       "alpha",
       indented(4, "--names ", "  "),
       {"--names alpha"}},
      {"a start with no words is a line", "", indented(10, "--names", "  "), {"--names"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(c.lines, wrapWords(c.text, c.wrapping)) << c.what;
}

}  // namespace
