#include "orvane/text/graphemes.h"

#include "orvane/text/utf8.h"

namespace orvane::text {
namespace {

struct Range {
  char32_t first, last;
};

// Characters that belong to the one before them, as a reader sees it: combining marks, the vowel
// signs and viramas of the Indic and South-East Asian scripts, Hangul's vowel and final jamo,
// variation selectors, emoji skin tones, the zero-width non-joiner and the tag characters. Not
// every mark Unicode knows, but those of the scripts a name is likely to be written in; a mark
// left out costs a cut between a letter and its mark, never a broken byte.
constexpr Range kJoinsThePrevious[] = {
    {0x0300, 0x036F},    // combining diacritical marks
    {0x0483, 0x0489},    // Cyrillic
    {0x0591, 0x05BD},    // Hebrew points and accents
    {0x05BF, 0x05C7},    // the rest of Hebrew's (and three punctuation marks among them)
    {0x0610, 0x061A},    // Arabic
    {0x064B, 0x065F},    // Arabic vowels
    {0x0670, 0x0670},    // Arabic superscript alef
    {0x06D6, 0x06ED},    // Koranic marks
    {0x0711, 0x0711},    // Syriac
    {0x0730, 0x074A},    // Syriac
    {0x07A6, 0x07B0},    // Thaana
    {0x07EB, 0x07F3},    // N'Ko
    {0x0D81, 0x0D83},    // Sinhala
    {0x0DCA, 0x0DDF},    // Sinhala
    {0x0DF2, 0x0DF3},    // Sinhala
    {0x0E31, 0x0E31},    // Thai
    {0x0E34, 0x0E3A},    // Thai
    {0x0E47, 0x0E4E},    // Thai
    {0x0EB1, 0x0EB1},    // Lao
    {0x0EB4, 0x0EBC},    // Lao
    {0x0EC8, 0x0ECD},    // Lao
    {0x0F71, 0x0F84},    // Tibetan
    {0x102B, 0x103E},    // Myanmar
    {0x1160, 0x11FF},    // Hangul vowel and final jamo
    {0x17B4, 0x17D3},    // Khmer
    {0x1AB0, 0x1AFF},    // combining marks extended
    {0x1DC0, 0x1DFF},    // combining marks supplement
    {0x200C, 0x200C},    // zero-width non-joiner
    {0x20D0, 0x20FF},    // combining marks for symbols (the keycap)
    {0x302A, 0x302F},    // ideographic tone marks
    {0x3099, 0x309A},    // kana voicing marks
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE20, 0xFE2F},    // combining half marks
    {0x1F3FB, 0x1F3FF},  // emoji skin tones
    {0xE0020, 0xE007F},  // tag characters (the flags of regions)
    {0xE0100, 0xE01EF},  // variation selectors supplement
};

// The Indic scripts from Devanagari to Malayalam share one layout, 128 characters each, with
// their signs at the same places in every block.
bool isIndicSign(char32_t c) {
  if (c < 0x0900 || c > 0x0D7F) return false;
  const char32_t at = c & 0x7F;
  return at <= 0x03 || (at >= 0x3A && at <= 0x3C) || (at >= 0x3E && at <= 0x4F) ||
         (at >= 0x51 && at <= 0x57) || at == 0x62 || at == 0x63;
}

bool joinsThePrevious(char32_t c) {
  if (isIndicSign(c)) return true;
  for (const Range& r : kJoinsThePrevious) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

}  // namespace

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  bool joined = false;      // the last character was U+200D: the next one is part of it
  int regionalLetters = 0;  // of a flag being read: the second letter completes it
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint d = decodeUtf8(text, at);
    const std::size_t length = d.length == 0 ? 1 : d.length;  // a stray byte is a character
    const bool regional = d.length != 0 && isRegionalIndicator(d.value);
    const bool continues = at > 0 && d.length != 0 &&
                           (joined || joinsThePrevious(d.value) || d.value == kZeroWidthJoiner ||
                            (regional && regionalLetters == 1));
    if (!continues) {
      if (at > 0) out.push_back(text.substr(start, at - start));
      start = at;
      regionalLetters = 0;
    }
    if (regional) ++regionalLetters;
    joined = d.length != 0 && d.value == kZeroWidthJoiner;
    at += length;
  }
  if (!text.empty()) out.push_back(text.substr(start));
  return out;
}

std::string cutToCharacters(std::string_view text, std::size_t most) {
  const std::vector<std::string_view> all = characters(text);
  if (all.size() <= most) return std::string(text);
  std::string cut(text.substr(0, static_cast<std::size_t>(all[most].data() - text.data())));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "\u2026";
}

}  // namespace orvane::text
