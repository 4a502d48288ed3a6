/*
 * Decodes UTF-8 into code points and encodes them back. codePoints walks the string through next,
 * one character per call, and the byte cursor `at` is the only state passed between calls. A byte
 * that starts no valid sequence becomes one U+FFFD.
 */
#include "code_points.h"

namespace orvane {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point starting at `at`, moving `at` past it; an invalid sequence (a stray byte, a
// cut-off or overlong form, a surrogate) is one replacement for its first byte only.
char32_t next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  ++at;
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t code = 0;
  char32_t least = 0;
  // Leads 0xC0 and 0xC1 fall to the else branch, since they could only start overlong two-byte
  // forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  // The continuation bytes are read through a separate index, so on failure `at` stays just past
  // the lead and the bytes after it are decoded afresh: E2 41 gives U+FFFD, then 'A'.
  std::size_t end = at;
  for (int i = 0; i < more; ++i, ++end) {
    if (end >= text.size() || !isContinuation(static_cast<unsigned char>(text[end]))) {
      return kReplacement;
    }
    code = code << 6 | (static_cast<unsigned char>(text[end]) & 0x3F);
  }
  // `least` rejects the overlong forms the lead ranges still let through: E0 80 80 decodes to 0,
  // below 0x800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  at = end;
  return code;
}

}  // namespace

std::u32string codePoints(std::string_view utf8) {
  std::u32string codes;
  for (std::size_t at = 0; at < utf8.size();) codes += next(utf8, at);
  return codes;
}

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

}  // namespace orvane
