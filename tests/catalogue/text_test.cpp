// The text an entry may hold, and an entry as a line of JSON.
#include <gtest/gtest.h>

#include <string>

#include "orvane/catalogue/entry.h"
#include "orvane/catalogue/entry_json.h"

namespace orvane {
namespace {

// Text of every kind that must come back exactly as it went in.
const std::string kAwkwardTexts[] = {
    "Kepler's Rest",
    "\"quoted\" and 'single' and `back`",
    "<script>alert(1)</script> & &amp;",
    "'); DROP TABLE entry; --",
    "\xF0\x9F\x9A\x80 rocket, \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x9A\x80 astronaut",  // emoji,
                                                                                        // ZWJ
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",  // Hebrew and Arabic
    "a\\b\\\\c %s %n {} []",
    "",
};

// For each text, the validity check and the name and notes checks must all agree. A check returns
// an empty reason when the text is fine.
TEST(CatalogueText, Utf8IsCheckedStrictly) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xC3\xA9", true},           // é
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last character
      {"\x80", false},              // a lone continuation byte
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.valid, isValidUtf8(c.text)) << c.text;
    EXPECT_EQ(c.valid, checkName(c.text).empty()) << c.text;
    EXPECT_EQ(c.valid, checkNotes(c.text).empty()) << c.text;
  }
}

TEST(CatalogueText, LimitsSayWhatIsWrongInOneSentence) {
  std::string name200;
  // é takes two bytes in UTF-8, so 200 of them are 400 bytes. The name limit is counted in
  // characters: 200 pass and 201 are refused.
  for (int i = 0; i < 200; ++i) name200 += "\xC3\xA9";  // 200 characters, 400 bytes
  struct Case {
    std::string reason;
    std::string expected;
  } cases[] = {
      {checkName(name200), ""},
      {checkName(name200 + "x"), "a name is at most 200 characters; this one has 201"},
      {checkName("two\nlines"),
       "a name may not hold control characters such as a newline or a tab"},
      {checkName("tab\there"), "a name may not hold control characters such as a newline or a tab"},
      {checkName("c1 \xC2\x85"),
       "a name may not hold control characters such as a newline or a tab"},
      {checkName("bad \xFF"), "a name must be valid UTF-8 text"},
      {checkNotes("line one\n\tline two\n"), ""},
      {checkNotes(std::string(65536, 'n')), ""},
      {checkNotes(std::string(65537, 'n')),
       "notes are at most 64 KiB (65536 bytes); these have 65537"},
      {checkNotes(std::string("nul\0inside", 10)),
       "notes may hold line ends and tabs but no other control characters"},
      {checkNotes("windows\r\nline ends\r\n"), ""},
      {checkNotes("bell\a"), "notes may hold line ends and tabs but no other control characters"},
      {checkTag("candidates"), ""},
      {checkTag("Sector-7_b.2"), ""},
      {checkTag(std::string(40, 't')), ""},
      {checkTag(std::string(41, 't')),
       "'" + std::string(41, 't') +
           "' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and '.'"},
      {checkTag("two words"),
       "'two words' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' "
       "and '.'"},
      {checkTag(""),
       "'' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', "
       "'_' and '.'"},
      {checkTag("\xC3\xA9t\xC3\xA9"),
       "'\xC3\xA9t\xC3\xA9' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, "
       "'-', '_' and '.'"},
      {checkTag("a\nb"),
       "a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and '.'; "
       "this one holds other characters"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.reason);
}

// A name or tag may not reorder the words around it nor hide text, but right-to-left names,
// combining marks and emoji sequences are welcome.
TEST(CatalogueText, InvisibleCharactersThatReorderOrHideTextAreRefused) {
  // These invisible characters are refused with the same reason a name gets for a control
  // character.
  const std::string refused = "a name may not hold control characters such as a newline or a tab";
  const char* const hiding[] = {
      "\xE2\x80\xAA",      // U+202A left-to-right embedding
      "\xE2\x80\xAE",      // U+202E right-to-left override
      "\xE2\x81\xA6",      // U+2066 left-to-right isolate
      "\xE2\x81\xA9",      // U+2069 pop directional isolate
      "\xE2\x80\x8F",      // U+200F right-to-left mark
      "\xD8\x9C",          // U+061C Arabic letter mark
      "\xE2\x80\x8B",      // U+200B zero-width space
      "\xE2\x81\xA0",      // U+2060 word joiner
      "\xEF\xBB\xBF",      // U+FEFF byte-order mark
      "\xE1\xA0\x8E",      // U+180E Mongolian vowel separator
      "\xE2\x80\xA8",      // U+2028 line separator
      "\xF3\xA0\x81\x81",  // U+E0041 tag letter A
  };
  for (const char* c : hiding) {
    EXPECT_EQ(refused, checkName(std::string("evil ") + c + "eman")) << c;
    const std::string tagReason = checkTag(std::string("a") + c);
    // The reason must not contain the refused character itself, so printing it cannot reorder or
    // hide the message.
    EXPECT_EQ(std::string::npos, tagReason.find(c)) << "the tag is not echoed: " << tagReason;
    EXPECT_FALSE(tagReason.empty());
    // Notes are free text, and they keep these characters.
    EXPECT_EQ("", checkNotes(std::string("notes keep ") + c + " whatever they hold")) << c;
  }
  // These pass because joiners and marks that shape text, such as ZWJ, ZWNJ, a combining accent
  // and a variation selector, stay allowed. The zero-width space and word joiner above do not.
  const char* const welcome[] = {
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 42",                                   // Hebrew, a number
      "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",  // Persian, ZWNJ
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x9A\x80",  // emoji joined by ZWJ
      "Cafe\xCC\x81 \xE2\x9D\xA4\xEF\xB8\x8F",         // combining accent, VS16
  };
  for (const char* name : welcome) EXPECT_EQ("", checkName(name)) << name;
}

TEST(CatalogueText, IsoTimesAreRealTimes) {
  // isoTime turns seconds since the epoch into UTC text; kStart in catalogue_test.cpp is this same
  // value.
  EXPECT_EQ("2026-12-12T21:04:08Z", isoTime(1797109448));
  EXPECT_EQ("1970-01-01T00:00:00Z", isoTime(0));
  for (const char* good : {"2026-12-12T21:04:08Z", "2024-02-29T00:00:00Z"}) {
    EXPECT_TRUE(isIsoTime(good)) << good;
  }
  // isIsoTime checks the calendar as well as the shape: a leap day passes and a 30th of February
  // fails. So do hour 25, a space instead of T, and a missing Z.
  for (const char* bad : {"2026-02-30T00:00:00Z", "2026-12-12 21:04:08Z", "2026-12-12T21:04:08",
                          "2026-12-12T25:00:00Z", "yesterday", ""}) {
    EXPECT_FALSE(isIsoTime(bad)) << bad;
  }
}

TEST(CatalogueJson, EveryTextComesBackAsItWent) {
  for (const std::string& text : kAwkwardTexts) {
    CatalogueEntry entry;
    // INT32_MIN written as -2147483647 - 1, because the literal 2147483648 does not fit in an int.
    // The key extreme must round-trip too.
    entry.key = -2147483647 - 1;
    entry.name = text;
    entry.notes = text + "\n\tsecond line\n";
    entry.tags = {"a", "b.c"};
    entry.added = "2026-12-12T21:04:08Z";
    entry.changed = "2026-12-13T08:00:00Z";
    const std::string line = entryJson(entry);
    // Line ends in the name and notes must come out escaped, so each entry stays one line of an
    // export.
    EXPECT_EQ(std::string::npos, line.find('\n')) << "one entry, one line";
    ImportedEntry back;
    std::string reason;
    ASSERT_TRUE(readEntryJson(line, back, reason)) << reason;
    EXPECT_EQ(entry, back.entry);
    // Every member was written, so each has-flag must be set on reading back.
    EXPECT_TRUE(back.hasName && back.hasNotes && back.hasAdded && back.hasChanged);
  }
}

TEST(CatalogueJson, FieldsInOrder) {
  CatalogueEntry entry;
  entry.key = 7;
  entry.name = "N";
  entry.tags = {"x"};
  entry.added = entry.changed = "2026-12-12T21:04:08Z";
  // Members always come in this order with no spaces. Notes are written even when empty.
  EXPECT_EQ(
      R"({"key":7,"name":"N","notes":"","tags":["x"],"added":"2026-12-12T21:04:08Z","changed":"2026-12-12T21:04:08Z"})",
      entryJson(entry));
}

TEST(CatalogueJson, BadLinesAreRefusedWithAReason) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"{\"key\": 1", "not a line of JSON"},
      {"[1]", "not a JSON object"},
      {"{\"name\": \"x\"}", "no \"key\""},
      {"{\"key\": 2147483648}",
       "\"key\" 2147483648 is not a key; a key is a whole number from -2147483648 to 2147483647"},
      {"{\"key\": -2147483649}",
       "\"key\" -2147483649 is not a key; a key is a whole number from -2147483648 to 2147483647"},
      {"{\"key\": 1.5}",
       "\"key\" 1.5 is not a key; a key is a whole number from -2147483648 to 2147483647"},
      {"{\"key\": \"1\"}",
       "\"key\" \"1\" is not a key; a key is a whole number from -2147483648 to 2147483647"},
      {"{\"key\": 1, \"name\": 5}", "\"name\" is not a string"},
      {"{\"key\": 1, \"name\": \"a\\nb\"}",
       "a name may not hold control characters such as a newline or a tab"},
      {"{\"key\": 1, \"tags\": \"x\"}", "\"tags\" is not a list"},
      {"{\"key\": 1, \"tags\": [\"no way\"]}",
       "'no way' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and "
       "'.'"},
      {"{\"key\": 1, \"added\": \"today\"}",
       "'today' is not a UTC time such as 2026-12-12T21:04:08Z"},
      // An escape sequence in a bad field is not handed to the terminal.
      {"{\"key\": 1, \"changed\": \"\\u001b[31mred\"}",
       "a time is not a UTC time such as 2026-12-12T21:04:08Z"},
      // A line that says two things: which one it means is not guessed.
      {"{\"key\": 2, \"key\": 3}", "\"key\" is given twice in one object"},
      {"{\"key\": 2, \"name\": \"a\", \"name\": \"b\"}", "\"name\" is given twice in one object"},
      {"{\"key\": 2, \"x\": {\"\\u001b\": 1, \"\\u001b\": 2}}", "a member is given twice in one object"},
      {"{\"key\": 1, \"added\": \"2026-12-12T21:04:08Z\", \"changed\": \"2026-12-12T21:04:07Z\"}",
       "\"changed\" 2026-12-12T21:04:07Z is before \"added\" 2026-12-12T21:04:08Z; an entry cannot be "
       "changed before it was added"},
  };
  for (const Case& c : cases) {
    ImportedEntry imported;
    std::string reason;
    EXPECT_FALSE(readEntryJson(c.line, imported, reason)) << c.line;
    EXPECT_EQ(c.reason, reason) << c.line;
  }
}

// Absent members leave their has-flags false. Tags come back sorted with the repeated "b" kept
// once, and the unknown member "extra" is ignored rather than refused.
TEST(CatalogueJson, AbsentFieldsAreMarkedAbsent) {
  ImportedEntry imported;
  std::string reason;
  ASSERT_TRUE(readEntryJson(R"({"key": 5, "tags": ["b", "a", "b"], "extra": 1})", imported, reason))
      << reason;
  EXPECT_EQ(5, imported.entry.key);
  EXPECT_FALSE(imported.hasName || imported.hasNotes || imported.hasAdded || imported.hasChanged);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), imported.entry.tags);
}

}  // namespace
}  // namespace orvane
