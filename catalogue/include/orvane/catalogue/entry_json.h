// An entry as one line of JSON: what `orvane-catalogue list -f json` and `export` print and
// `import` reads. Fields: key, name, notes, tags, added, changed. Pure: no I/O.
#pragma once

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

// Reads one line; false with one sentence (without a line number) when it is not an entry or a
// field breaks a limit. Fields it does not know are left out.
bool readEntryJson(std::string_view line, ImportedEntry& imported, std::string& reason);

}  // namespace orvane
