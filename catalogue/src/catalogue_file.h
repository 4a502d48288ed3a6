// The catalogue's file: recognising it from its first bytes before SQLite touches it, creating a
// new one whole, and the schema with its steps from one version to the next.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "orvane/catalogue/location.h"
#include "sqlite.h"

namespace orvane {

// Stored in the file's header (PRAGMA application_id): "ORVC". Another program's database
// carries another number, or none.
inline constexpr uint32_t kCatalogueApplicationId = 0x4F525643;

enum class FileState {
  Missing,     // no such file: an empty catalogue
  Catalogue,   // ours, at a version this program reads (`version`)
  Refused,     // not ours, or newer: `reason` says which; the file is not touched
  Unreadable,  // cannot be opened or read: `reason` has the system's words
};

struct FileCheck {
  FileState state = FileState::Missing;
  int version = 0;
  std::string reason;  // names the file
};

// The folder a path names a file in: "." for a bare name, "/" for a file at the root.
std::string folderOf(const std::string& path);

// Reads the first 100 bytes with plain reads, never through SQLite, so that nothing a refused
// file holds is ever written back.
FileCheck checkCatalogueFile(const std::string& path);

// Makes a new catalogue at `location`: written whole under a temporary name in the same folder,
// then renamed to the path only if nothing is there (a catalogue another program made meanwhile
// is kept). The default place's missing folders are made with mode 0700; a named file's missing
// folder is named in the reason. A link to a file that does not exist yet gets its target made.
bool createCatalogueFile(const CatalogueLocation& location, std::string& reason);

// "PATH is not an Orvane catalogue (WHY); it is left as it is".
std::string notACatalogue(const std::string& path, const std::string& why);

// A failed SQLite call in words of the catalogue's own ("it is damaged", the system's words for
// its errno, "No space left on device" for a full disk): SQLite's messages never reach a user.
std::string failureWords(const sql::Failure& failure);

// Brings the schema from `version` to kCatalogueVersion, inside the caller's transaction.
void upgradeSchema(sqlite3* db, int version);

}  // namespace orvane
