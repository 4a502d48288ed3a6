// UTF-8 as every part of the program reads it: one decoder, strict about what is well formed, and
// one walk over a text's characters that says what becomes of the bytes that are not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at a byte of a text and how many bytes it takes; a length of 0 when the bytes
// there are not well-formed UTF-8: a stray continuation byte, a lead byte that starts nothing
// (0xC0, 0xC1, 0xF5 and above), a sequence cut short, an overlong form, a surrogate (U+D800 to
// U+DFFF) or a value above U+10FFFF.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

// The code point that starts at byte `at` (which must be inside `text`).
CodePoint decodeUtf8(std::string_view text, std::size_t at);

// What a walk over the characters makes of a byte that is not part of well-formed UTF-8.
enum class Malformed {
  // It is a character of its own (kReplacementCharacter), as a page shows it.
  OwnCharacter,
  // A stray continuation byte belongs to the character before it (and is dropped when no
  // character comes before it); any other is a character of its own. Characters are then exactly
  // the bytes that are not continuation bytes, as the viewer's one-line texts count them.
  JoinsPrevious,
};

struct Utf8Character {
  std::string_view bytes;  // a view into the walked text
  char32_t codePoint = kReplacementCharacter;
  bool wellFormed = false;
};

// Every character of `text`, in order.
std::vector<Utf8Character> utf8Characters(std::string_view text, Malformed malformed);

// `text` with each byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// `text` as code points, for drawing and counting one character at a time: each byte that is
// not part of well-formed UTF-8 becomes kReplacementCharacter.
std::u32string codePoints(std::string_view text);

// Code points as UTF-8.
std::string utf8Of(std::u32string_view codes);

// The code point `text` starts with; U+FFFD when it starts with a byte that is not part of
// well-formed UTF-8, or is empty.
char32_t firstCodePoint(std::string_view text);

}  // namespace orvane::text
