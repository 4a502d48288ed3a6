/*
 * Decodes and encodes UTF-8 for the rest of the program. decodeUtf8 reads one code point at a byte
 * offset, and every walk here advances by the length it gives, or by a single byte when it gives
 * 0. That byte becomes U+FFFD in validUtf8, codePoints and firstCodePoint. utf8Characters either
 * keeps such a byte as a character of its own, or joins a stray continuation byte onto the
 * character before it. utf8Of goes the other way, from code points to bytes.
 */
#include "orvane/text/utf8.h"

namespace orvane::text {
namespace {

// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Each continuation byte adds 6 bits below the lead's bits. For example, C3 A9 gives 0x03, then
// (0x03 << 6) | 0x29, which is U+00E9. A lead outside the three ranges (a continuation byte, C0,
// C1, or F5 and above) fails at once.
CodePoint decodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0, least = 0;  // smaller values in this length are overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, c = lead & 0x07;
  } else {
    return {};
  }
  // The length is checked before any continuation byte is read, so a sequence cut short at the end
  // of the text fails instead of reading past it; the subtraction cannot wrap because `at` is
  // inside `text`.
  if (text.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(at + i))) return {};
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // This catches what the lead ranges let through. E0 80 80 decodes to 0, which is below 0x800 and
  // so overlong. F4 90 80 80 is above U+10FFFF, and ED A0 80 is the surrogate U+D800.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

// A stray continuation byte always directly follows the previous character's bytes, so widening
// that view by one byte keeps it contiguous within `text`. Traced for E2 82 cut short: E2 fails
// and becomes its own character, then 82 is stray and joins it, giving one character of two bytes.
std::vector<Utf8Character> utf8Characters(std::string_view text, Malformed malformed) {
  std::vector<Utf8Character> out;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint d = decodeUtf8(text, at);
    const std::size_t length = d.length == 0 ? 1 : d.length;
    const bool stray = d.length == 0 && isContinuation(static_cast<unsigned char>(text[at]));
    if (malformed == Malformed::JoinsPrevious && stray) {
      if (!out.empty()) {
        std::string_view& previous = out.back().bytes;
        previous = std::string_view(previous.data(), previous.size() + 1);
      }
    } else if (d.length == 0) {
      out.push_back({text.substr(at, 1), kReplacementCharacter, false});
    } else {
      out.push_back({text.substr(at, length), d.value, true});
    }
    at += length;
  }
  return out;
}

// Each bad byte becomes the three bytes EF BF BD, so the result can outgrow the reserved size.
std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Walked here rather than through utf8Characters: every text of a page passes through this.
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint d = decodeUtf8(text, at);
    if (d.length == 0) {
      out += "\uFFFD";
      ++at;
    } else {
      out.append(text, at, d.length);
      at += d.length;
    }
  }
  return out;
}

// An empty text and one that starts with a malformed byte give the same answer as a text that
// really starts with U+FFFD.
char32_t firstCodePoint(std::string_view text) {
  if (text.empty()) return kReplacementCharacter;
  const CodePoint d = decodeUtf8(text, 0);
  return d.length == 0 ? kReplacementCharacter : d.value;
}

std::u32string codePoints(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint code = decodeUtf8(text, at);
    codes += code.length == 0 ? kReplacementCharacter : code.value;
    at += code.length == 0 ? 1 : code.length;
  }
  return codes;
}

// The encoding length is chosen by the value's range. U+20AC gives E0 | 2, then 80 | 0x02, then 80
// | 0x2C, that is E2 82 AC.
std::string utf8Of(std::u32string_view codes) {
  std::string out;
  for (const char32_t c : codes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace orvane::text
