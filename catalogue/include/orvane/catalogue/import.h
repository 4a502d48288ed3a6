// Import: the JSON lines of an export read into a catalogue in one transaction, with the rules
// every importer follows (orvane-catalogue import, the Python module): a line longer than any
// entry is refused unread, a bad line is named by its number and nothing is imported, and the
// counts of what each line did are summed. No printing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvane/catalogue/catalogue.h"

namespace orvane {

// What the lines of one import did.
struct ImportCounts {
  uint64_t added = 0;
  uint64_t updated = 0;
  uint64_t kept = 0;  // the catalogue's name or notes were newer than the line's
  uint64_t unchanged = 0;
};

// "N added, M updated, K kept (the catalogue's were newer), J unchanged", without a newline.
std::string importSummary(const ImportCounts& counts);

enum class ImportResult {
  Imported,  // every line is in and committed
  BadLine,   // `reason` names the line ("NAME line N: ..."); nothing was imported
  Failed,    // the file or the catalogue failed; `reason` says why; nothing was imported
  Stopped,   // `stopped` said so; nothing was imported
};

// Reads export lines from the open descriptor `fd` (called `name` in reasons: a file's path, or
// "standard input") to its end, into `catalogue` opened for writing, in one transaction. The
// input is read as it arrives, in blocks, and never holds more than kLongestEntryLine of a line.
// `stopped` is asked between lines and after a read that a signal cut short.
ImportResult importLines(Catalogue& catalogue, int fd, const std::string& name,
                         ImportCounts& counts, std::string& reason,
                         const std::function<bool()>& stopped = [] { return false; });

}  // namespace orvane
