#include <cstdio>
#include <ctime>

#include "orvane/catalogue/entry.h"
#include "orvane/text/utf8.h"

namespace orvane {
namespace {

// C0 controls, DEL and the C1 controls.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

struct Range {
  char32_t first, last;
};

// Characters that show nothing of their own but reorder the text around them or hide text: a
// name holding one reads as something else, or turns the words a program writes after it
// backwards (U+202E in a heading). Refused in names and tags as control characters are. The
// zero-width non-joiner and joiner (U+200C, U+200D) stay allowed: Persian, the Indic scripts and
// emoji sequences need them. Notes keep whatever they hold; the pages isolate them.
constexpr Range kHidingCharacters[] = {
    {0x00AD, 0x00AD},    // soft hyphen
    {0x061C, 0x061C},    // Arabic letter mark
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200B},    // zero-width space
    {0x200E, 0x200F},    // left-to-right and right-to-left marks
    {0x2028, 0x2029},    // line and paragraph separators: line ends, as a newline is
    {0x202A, 0x202E},    // embeddings, pop, overrides
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x2069},    // isolates
    {0x206A, 0x206F},    // deprecated shaping and digit controls
    {0xFEFF, 0xFEFF},    // zero-width no-break space (the byte-order mark)
    {0xFFF9, 0xFFFB},    // interlinear annotation, which hides the annotated text
    {0x1D173, 0x1D17A},  // musical formatting
    {0xE0000, 0xE007F},  // tag characters: a whole hidden text in ASCII's shadow
};

bool hidesOrReorders(char32_t c) {
  for (const Range& r : kHidingCharacters) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

struct TextScan {
  bool valid = true;
  std::size_t characters = 0;
  bool control = false;  // a control character other than those allowed, or a hiding one
};

// Notes may hold line ends, tabs and every visible or invisible character; names and tags are one
// line with nothing hidden in it.
enum class Field { OneLine, Notes };

TextScan scan(std::string_view text, Field field) {
  TextScan s;
  for (std::size_t at = 0; at < text.size(); ++s.characters) {
    const text::CodePoint decoded = text::decodeUtf8(text, at);
    if (decoded.length == 0) {
      s.valid = false;
      return s;
    }
    const char32_t c = decoded.value;
    at += decoded.length;
    // A carriage return belongs to a line end as Windows writes it.
    const bool notes = field == Field::Notes;
    if (isControl(c) && !(notes && (c == '\n' || c == '\r' || c == '\t'))) s.control = true;
    if (!notes && hidesOrReorders(c)) s.control = true;
  }
  return s;
}

bool isTagCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

}  // namespace

bool isValidUtf8(std::string_view text) { return scan(text, Field::Notes).valid; }

std::string checkName(std::string_view name) {
  const TextScan s = scan(name, Field::OneLine);
  if (!s.valid) return "a name must be valid UTF-8 text";
  if (s.characters > kMaxNameCharacters) {
    return "a name is at most " + std::to_string(kMaxNameCharacters) +
           " characters; this one has " + std::to_string(s.characters);
  }
  if (s.control) return "a name may not hold control characters such as a newline or a tab";
  return {};
}

std::string checkNotes(std::string_view notes) {
  if (notes.size() > kMaxNotesBytes) {
    return "notes are at most 64 KiB (65536 bytes); these have " + std::to_string(notes.size());
  }
  const TextScan s = scan(notes, Field::Notes);
  if (!s.valid) return "notes must be valid UTF-8 text";
  if (s.control) return "notes may hold line ends and tabs but no other control characters";
  return {};
}

std::string checkTag(std::string_view tag) {
  bool allowed = !tag.empty() && tag.size() <= kMaxTagCharacters;
  for (char c : tag) allowed = allowed && isTagCharacter(c);
  if (allowed) return {};
  const std::string rule = "a tag is 1 to " + std::to_string(kMaxTagCharacters) +
                           " of the letters A-Z and a-z, digits, '-', '_' and '.'";
  // The tag is shown only when it is printable text; otherwise it would garble the message.
  const TextScan s = scan(tag, Field::OneLine);
  if (!s.valid || s.control) return rule + "; this one holds other characters";
  return "'" + std::string(tag) + "' is not a tag; " + rule;
}

std::string EntryChange::check() const {
  if (name) {
    if (std::string reason = checkName(*name); !reason.empty()) return reason;
  }
  if (notes) {
    if (std::string reason = checkNotes(*notes); !reason.empty()) return reason;
  }
  for (const std::vector<std::string>* tags : {&addTags, &removeTags}) {
    for (const std::string& tag : *tags) {
      if (std::string reason = checkTag(tag); !reason.empty()) return reason;
    }
  }
  return {};
}

std::string isoTime(int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

bool isIsoTime(std::string_view text) {
  // Exactly YYYY-MM-DDTHH:MM:SSZ, and a time that reads back as itself (no 31 February).
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i]) return false;
  }
  std::tm tm{};
  const auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  tm.tm_year = number(0, 4) - 1900;
  tm.tm_mon = number(5, 2) - 1;
  tm.tm_mday = number(8, 2);
  tm.tm_hour = number(11, 2);
  tm.tm_min = number(14, 2);
  tm.tm_sec = number(17, 2);
  return isoTime(timegm(&tm)) == text;
}

}  // namespace orvane
