// The characters a reader counts, which are often more than one code point: for cutting a
// person's text short without parting a letter from its marks or an emoji from its modifiers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::text {

// `text` split into the characters a reader counts (a letter with its combining marks, an emoji
// with its variation selector, skin tone or the emoji that U+200D joins to it, a flag's two
// letters), each a view into `text`; a byte that is not part of well-formed UTF-8 is one.
std::vector<std::string_view> characters(std::string_view text);

// The first `most` characters of `text` as characters() counts them, with an ellipsis in place of
// the rest; `text` itself when it is no longer. Spaces before the ellipsis are dropped.
std::string cutToCharacters(std::string_view text, std::size_t most);

}  // namespace orvane::text
