// A person's own text on a page: made valid UTF-8, isolated from the words around it, and cut
// between whole characters as a reader sees them. Private to the library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::html {

// `text` with each byte that is not part of well-formed UTF-8 replaced by U+FFFD, so that a page
// made from a file name in another encoding is still UTF-8 throughout.
std::string validUtf8(std::string_view text);

// `text` between U+2068 and U+2069 (first-strong isolate, pop directional isolate): where markup
// cannot go (a page's <title>, an SVG tooltip), this keeps a right-to-left name from carrying the
// words after it along, as <bdi> does in markup.
std::string isolatedText(const std::string& text);

// `text` split into the characters a reader counts (a letter with its combining marks, an emoji
// with its variation selector, skin tone or the emoji that U+200D joins to it, a flag's two
// letters), each a view into `text`; a byte that is not part of well-formed UTF-8 is one.
std::vector<std::string_view> characters(std::string_view text);

// The code point `text` starts with; U+FFFD when it starts with a byte that is not part of
// well-formed UTF-8, or is empty.
char32_t firstCodePoint(std::string_view text);

// The first `most` characters of `text` as characters() counts them, with an ellipsis in place of
// the rest; `text` itself when it is no longer. Spaces before the ellipsis are dropped.
std::string cutToCharacters(std::string_view text, std::size_t most);

}  // namespace orvane::html
