/*
 * Checks the UTF-8 layer and the grapheme layer built on it, mostly through tables of byte strings
 * and the results they must give. decodeUtf8 reads one code point at a byte offset, or refuses it
 * with length 0. utf8Characters walks a whole text and either keeps each malformed byte as its own
 * character or joins it to the character before. validUtf8 replaces malformed bytes with U+FFFD.
 * characters and cutToCharacters group code points into user-visible characters for cutting names
 * to a width.
 */
#include "orvane/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/text/graphemes.h"

namespace {

using orvane::text::characters;
using orvane::text::CodePoint;
using orvane::text::cutToCharacters;
using orvane::text::decodeUtf8;
using orvane::text::Malformed;
using orvane::text::Utf8Character;
using orvane::text::utf8Characters;
using orvane::text::validUtf8;

// One decode expectation. The value is compared only when length is nonzero; for a refused
// sequence the test checks nothing but the zero length.
struct DecodeCase {
  const char* what;
  std::string bytes;
  char32_t value;      // when well formed
  std::size_t length;  // 0: malformed at the first byte
};

TEST(Utf8, DecodesTheFirstCharacterOrRefusesIt) {
  // The cases sit on the edges of each encoded length (0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000, up
  // to 0x10FFFF), on both sides of the surrogate block D800 to DFFF, on overlong forms, on lead
  // bytes that can't start anything (C0, C1, F5 and up), and on sequences cut short or broken by
  // an ASCII byte.
  const DecodeCase cases[] = {
      {"ASCII", "A", U'A', 1},
      {"NUL is a character", std::string(1, '\0'), 0, 1},
      {"last one-byte", "\x7F", 0x7F, 1},
      {"first two-byte", "\xC2\x80", 0x80, 2},
      {"last two-byte", "\xDF\xBF", 0x7FF, 2},
      {"first three-byte", "\xE0\xA0\x80", 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
      {"last three-byte", "\xEF\xBF\xBF", 0xFFFF, 3},
      {"first four-byte", "\xF0\x90\x80\x80", 0x10000, 4},
      {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"only the first character", "\xC3\xA9z", 0xE9, 2},
      {"stray continuation byte", "\x80", 0, 0},
      {"overlong two-byte (C0)", "\xC0\x80", 0, 0},
      {"overlong two-byte (C1)", "\xC1\xBF", 0, 0},
      {"overlong three-byte", "\xE0\x80\x80", 0, 0},
      {"overlong three-byte, highest", "\xE0\x9F\xBF", 0, 0},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, 0},
      {"first surrogate", "\xED\xA0\x80", 0, 0},
      {"last surrogate", "\xED\xBF\xBF", 0, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", 0, 0},
      {"lead byte FF", "\xFF", 0, 0},
      {"two-byte cut short", "\xC3", 0, 0},
      {"three-byte cut short", "\xE2\x82", 0, 0},
      {"four-byte cut short", "\xF0\x9F\x9A", 0, 0},
      {"continuation missing",
       "\xC3"
       "A",
       0, 0},
      {"continuation missing in the middle",
       "\xE2"
       "A\x82",
       0, 0},
  };
  for (const DecodeCase& c : cases) {
    // Every case decodes from offset 0, so trailing bytes such as the z after é must not change
    // the result.
    const CodePoint d = decodeUtf8(c.bytes, 0);
    EXPECT_EQ(c.length, d.length) << c.what;
    if (c.length != 0) {
      EXPECT_EQ(static_cast<uint32_t>(c.value), static_cast<uint32_t>(d.value)) << c.what;
    }
  }
}

TEST(Utf8, DecodesFromTheByteItIsGiven) {
  const std::string text = "a\xE2\x82\xAC";
  EXPECT_EQ(0x20ACu, static_cast<uint32_t>(decodeUtf8(text, 1).value));
  // Offset 2 falls on the continuation byte 0x82, which can't start a character, so the decode is
  // refused.
  EXPECT_EQ(0u, decodeUtf8(text, 2).length);  // the middle of the euro sign
}

std::vector<std::string> bytesOf(const std::vector<Utf8Character>& all) {
  std::vector<std::string> out;
  for (const Utf8Character& c : all) out.emplace_back(c.bytes);
  return out;
}

// The two expected splits of one text, one for each way of treating malformed bytes, written as
// the raw bytes of each character.
struct WalkCase {
  const char* what;
  std::string text;
  std::vector<std::string> ownCharacter;   // Malformed::OwnCharacter
  std::vector<std::string> joinsPrevious;  // Malformed::JoinsPrevious
};

TEST(Utf8, WalksCharactersKeepingOrDroppingMalformedBytesAsAsked) {
  // With JoinsPrevious, a malformed byte goes onto the character before it, and a stray
  // continuation byte at the very start is dropped because nothing precedes it; that is why
  // "\x80\x81b" gives only "b". A byte that is not a continuation byte, such as \xFF or the \xED
  // of a surrogate, still starts a character of its own in both modes.
  const WalkCase cases[] = {
      {"empty", "", {}, {}},
      {"well formed",
       "a\xC3\xA9\xF0\x9F\x9A\x80",
       {"a", "\xC3\xA9", "\xF0\x9F\x9A\x80"},
       {"a", "\xC3\xA9", "\xF0\x9F\x9A\x80"}},
      {"stray continuation after a character",
       "a\x80"
       "b",
       {"a", "\x80", "b"},
       {"a\x80", "b"}},
      {"stray continuation first",
       "\x80\x81"
       "b",
       {"\x80", "\x81", "b"},
       {"b"}},
      {"sequence cut short",
       "\xE2\x82"
       "x",
       {"\xE2", "\x82", "x"},
       {"\xE2\x82", "x"}},
      {"a lead byte that starts nothing",
       "\xFF"
       "a",
       {"\xFF", "a"},
       {"\xFF", "a"}},
      {"surrogate", "\xED\xA0\x80", {"\xED", "\xA0", "\x80"}, {"\xED\xA0\x80"}},
  };
  for (const WalkCase& c : cases) {
    EXPECT_EQ(c.ownCharacter, bytesOf(utf8Characters(c.text, Malformed::OwnCharacter))) << c.what;
    EXPECT_EQ(c.joinsPrevious, bytesOf(utf8Characters(c.text, Malformed::JoinsPrevious))) << c.what;
  }
}

// The viewer counts a name's characters and draws them by this walk: one for each byte that is
// not a continuation byte, whatever the bytes are.
TEST(Utf8, JoiningMalformedBytesLeavesOneCharacterPerNonContinuationByte) {
  const std::string texts[] = {"",
                               "plain",
                               "caf\xC3\xA9",
                               "\x80\x80x\xBF",
                               "\xC3",
                               "\xE2\x82\xE2\x82",
                               "\xF0\x9F\x9A\x80\xF0\x9F",
                               "\xED\xA0\x80z",
                               "\xC0\xAF",
                               "\xFE\xFF"};
  for (const std::string& text : texts) {
    std::size_t leads = 0;
    // A byte counts unless its top two bits are 10. "\x80\x80x\xBF" has one such byte, the x, so
    // the walk must give one character: the leading continuations are dropped and \xBF joins the
    // x.
    for (const char byte : text) leads += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    const std::vector<Utf8Character> all = utf8Characters(text, Malformed::JoinsPrevious);
    EXPECT_EQ(leads, all.size()) << text;
    for (const Utf8Character& c : all) {
      // No character may begin with a continuation byte, and any character that isn't well formed
      // must report U+FFFD as its code point.
      EXPECT_NE(0x80, static_cast<unsigned char>(c.bytes[0]) & 0xC0) << text;
      if (!c.wellFormed) {
        EXPECT_EQ(0xFFFDu, static_cast<uint32_t>(c.codePoint)) << text;
      }
    }
  }
}

// Each malformed byte gets its own EF BF BD, the encoding of U+FFFD. The three bytes of a
// surrogate therefore give three replacements, unlike the single joined character the walk makes
// of them, and the overlong C0 80 gives two.
TEST(Utf8, ValidTextReplacesEachMalformedByteAndKeepsTheRest) {
  EXPECT_EQ("caf\xC3\xA9 \xF0\x9F\x9A\x80", validUtf8("caf\xC3\xA9 \xF0\x9F\x9A\x80"));
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      validUtf8("a\xE9"
                "b"));  // Latin-1 é
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", validUtf8("\xED\xA0\x80"));
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", validUtf8("\xC0\x80"));
}

// most is how many characters are kept before the ellipsis U+2026 is added. A text that already
// fits is returned unchanged.
struct CutCase {
  const char* what;
  std::string text;
  std::size_t most;
  std::string cut;
};

TEST(Graphemes, CutKeepsMarksModifiersAndFlagsWithTheirCharacter) {
  // A character here is a base code point together with what attaches to it: combining marks, an
  // emoji skin tone, zero-width-joined emoji, a pair of regional letters, or a Devanagari vowel
  // sign. Spaces just before the cut are trimmed, so "Tarsis   Prime" at 8 keeps "Tarsis". A
  // malformed byte counts as a character, and a mark after it joins it, just as a mark joins a
  // letter.
  const CutCase cases[] = {
      {"short enough", "Tarsis", 6, "Tarsis"},
      {"cut with an ellipsis", "Tarsis Prime", 6, "Tarsis\u2026"},
      {"spaces before the ellipsis dropped", "Tarsis   Prime", 8, "Tarsis\u2026"},
      {"combining mark stays", "e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301\u2026"},
      {"skin tone stays", "\U0001F44B\U0001F3FD\U0001F44B\U0001F3FDx", 1,
       "\U0001F44B\U0001F3FD\u2026"},
      {"joined emoji are one", "\U0001F468\u200D\U0001F680 ab", 1,
       "\U0001F468\u200D\U0001F680\u2026"},
      {"a flag is two letters", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 1,
       "\U0001F1EB\U0001F1F7\u2026"},
      {"Devanagari vowel sign stays", "\u0915\u093F\u0915\u093F", 1, "\u0915\u093F\u2026"},
      {"a malformed byte is one character",
       "\xC3\xC3"
       "abc",
       2, "\xC3\xC3\u2026"},
      {"a mark after a malformed byte joins it",
       "\xC3\u0301"
       "abc",
       2,
       "\xC3\u0301"
       "a\u2026"},
      {"nothing kept", "abc", 0, "\u2026"},
  };
  for (const CutCase& c : cases) EXPECT_EQ(c.cut, cutToCharacters(c.text, c.most)) << c.what;
}

TEST(Graphemes, CharactersCoverTheTextWithoutGapsOrOverlaps) {
  const std::string text = "a\xFF\u0301\U0001F1EB\U0001F1F7\U0001F1E9\u200D\u200D";
  // The views point into text itself rather than into copies, which is what makes the gap and
  // overlap check below possible.
  const std::vector<std::string_view> all = characters(text);
  std::string joined;
  for (std::string_view c : all) {
    // Each view must start exactly where the one before it ended, so the pointers show no byte is
    // skipped or covered twice, and the final join shows none is missing.
    EXPECT_EQ(text.data() + joined.size(), c.data());
    joined += c;
  }
  EXPECT_EQ(text, joined);
  // "a", the stray 0xFF with the mark after it, the flag, the lone regional letter with the
  // joiners after it.
  EXPECT_EQ(4u, all.size());
}

}  // namespace
