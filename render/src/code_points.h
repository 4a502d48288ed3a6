// UTF-8 as the text drawing needs it: one code point per character, so that the bitmap font can
// draw each one and the layout can count them. Bytes that are not UTF-8 become U+FFFD each.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string codePoints(std::string_view utf8);
std::string utf8Of(std::u32string_view codes);

}  // namespace orvane
