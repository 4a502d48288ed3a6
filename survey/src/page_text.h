// A person's own text on a page: made valid UTF-8, isolated from the words around it, and cut
// between whole characters as a reader sees them. Private to the library.
#pragma once

#include <string>

#include "orvane/text/graphemes.h"
#include "orvane/text/utf8.h"

namespace orvane::html {

using text::characters;
using text::cutToCharacters;
using text::firstCodePoint;
using text::validUtf8;

// `text` between U+2068 and U+2069 (first-strong isolate, pop directional isolate): where markup
// cannot go (a page's <title>, an SVG tooltip), this keeps a right-to-left name from carrying the
// words after it along, as <bdi> does in markup.
std::string isolatedText(const std::string& text);

}  // namespace orvane::html
