// An entry as one line of JSON: what `orvane-catalogue list -f json` and `export` print and
// `import` reads. Fields: key, name, notes, tags, added, changed. Pure: no I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "orvane/catalogue/entry.h"

namespace orvane {

// One JSON object, without a newline.
std::string entryJson(const CatalogueEntry& entry);

// What an imported line holds. `key` is required; a field that is absent is not changed in an
// entry that is already there (tags are added to its tags).
struct ImportedEntry {
  CatalogueEntry entry;
  bool hasName = false;
  bool hasNotes = false;
  bool hasAdded = false;
  bool hasChanged = false;
};

// The longest line that can hold an entry, however its writer escaped it: every byte of the
// notes written as \u0041 (6 bytes each), every character of the name as a surrogate pair (12),
// and room to spare for the key, the times, the members' names, spacing and thousands of tags.
// An export writes far shorter lines; an importer may refuse a longer one unread.
inline constexpr std::size_t kLongestEntryLine =
    kMaxNotesBytes * 6 + kMaxNameCharacters * 12 + 256 * 1024;

// Reads one line; false with one sentence (without a line number) when it is not an entry, a
// field breaks a limit, a member is named twice or "changed" comes before "added". Fields it
// does not know are left out.
bool readEntryJson(std::string_view line, ImportedEntry& imported, std::string& reason);

}  // namespace orvane
