// One catalogue entry and the checks its text must pass. The limits are the same wherever text
// comes from (the command line, an imported file, the viewer's name editor), and each check gives
// one sentence that a program prints after its name. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::size_t kMaxNameCharacters = 200;  // Unicode characters, not bytes
inline constexpr std::size_t kMaxNotesBytes = 64 * 1024;
inline constexpr std::size_t kMaxTagCharacters = 40;

// What the catalogue holds about one system.
struct CatalogueEntry {
  int32_t key = 0;
  std::string name;               // may be empty
  std::string notes;              // several lines
  std::vector<std::string> tags;  // sorted, each once
  std::string added;              // UTC, ISO 8601: 2026-12-12T21:04:08Z
  std::string changed;

  bool operator==(const CatalogueEntry& o) const {
    return key == o.key && name == o.name && notes == o.notes && tags == o.tags &&
           added == o.added && changed == o.changed;
  }
};

// Empty when `text` may be stored as that field; otherwise the one sentence that says why, e.g.
// "a name is at most 200 characters; this one has 201".
// Names: valid UTF-8, at most 200 characters, no control character, and none of the invisible
// characters that reorder or hide text (the bidirectional controls U+202A-U+202E and
// U+2066-U+2069, the marks U+200E, U+200F and U+061C, zero-width spaces, the byte-order mark,
// the tag characters...), which are refused with the control characters' sentence. Right-to-left
// letters, combining marks and the joiners U+200C and U+200D are welcome.
std::string checkName(std::string_view name);
// Notes: valid UTF-8, at most 64 KiB, no control character but line ends and tabs.
std::string checkNotes(std::string_view notes);
// Tags: 1 to 40 of the ASCII letters, digits, '-', '_' and '.'. A refused tag is quoted in the
// sentence only when it holds nothing that could garble or reorder the message.
std::string checkTag(std::string_view tag);

// True when `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// What one change does to an entry. A field left empty (nullopt) keeps its value.
struct EntryChange {
  std::optional<std::string> name;
  std::optional<std::string> notes;
  std::vector<std::string> addTags;
  std::vector<std::string> removeTags;

  // The first sentence of checkName, checkNotes or checkTag that fails; empty when all pass.
  std::string check() const;
};

// The time as the catalogue writes it: 2026-12-12T21:04:08Z.
std::string isoTime(int64_t secondsSinceEpoch);
// True for text written as isoTime writes it, with a real date and time.
bool isIsoTime(std::string_view text);

}  // namespace orvane
