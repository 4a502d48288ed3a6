/*
 * Runs each orvane-catalogue command against a Catalogue that openCatalogue locates and opens,
 * printing any failure itself. add and edit work between begin and commit, so an interrupted or
 * failing run can roll back; remove hands every key to Catalogue::remove in one call, and import
 * leaves the whole job to importLines. list, show and export read entries through forEach or get,
 * check SignalCatcher between entries, and end with finishOutput. Messages go to standard error
 * after the program's name, and each command returns its exit status.
 */
#include "commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "orvane/catalogue/catalogue.h"
#include "orvane/catalogue/entry_json.h"
#include "orvane/catalogue/import.h"
#include "orvane/cli/key_list.h"
#include "orvane/cli/printer.h"
#include "orvane/cli/signals.h"
#include "orvane/cli/standard_output.h"
#include "orvane/cli/status.h"
#include "orvane/generation/star.h"
#include "orvane/output/output_file.h"
#include "orvane/survey/export.h"

namespace orvane {
namespace {

constexpr char kProgram[] = "orvane-catalogue";

// failed and badUsage print alike and differ only in the status they return.
int failed(const std::string& reason) {
  std::fprintf(stderr, "orvane-catalogue: %s\n", reason.c_str());
  return kFailed;
}

int badUsage(const std::string& reason) {
  std::fprintf(stderr, "orvane-catalogue: %s\n", reason.c_str());
  return kBadUsage;
}

// Prints its own failure, so callers that get false return kFailed without printing again.
bool openCatalogue(const CatalogueRequest& r, CatalogueAccess access, Catalogue& catalogue) {
  CatalogueLocation location;
  std::string reason;
  if (locateCatalogue(r.catalogueFile, location, reason) &&
      catalogue.open(location, access, reason)) {
    // An empty list is also what a typo in the catalogue's name gives: a reader says which it is.
    const std::string note = access == CatalogueAccess::Read ? catalogue.absentNote() : "";
    if (!note.empty()) std::fprintf(stderr, "orvane-catalogue: %s\n", note.c_str());
    return true;
  }
  failed(reason);
  return false;
}

std::string notThere(int32_t key, const Catalogue& catalogue) {
  return std::to_string(key) + " is not in the catalogue " + catalogue.path();
}

// After a signal the batch is dropped: a change is whole or absent.
int interrupted(Catalogue& catalogue) {
  // Rolls back the open batch before returning the status for the signal.
  catalogue.rollback();
  return SignalCatcher::status(kInterrupted);
}

// The whole of a notes file, without the byte-order mark some editors start a file with. Reading
// stops a block past the limit, so a huge file (or an endless one: /dev/zero, `yes |`) is never
// read whole; `tooLong` then says it holds more than notes may.
bool readNotesFile(const std::string& path, std::string& notes, bool& tooLong,
                   std::string& reason) {
  // "e" asks the C library to set close-on-exec on the file.
  std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "re");
  if (file == nullptr) {
    reason = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  notes.clear();
  char block[8192];
  std::size_t n = 0;
  bool markChecked = false;
  // The loop stops once more than kMaxNotesBytes are held, so at most one block beyond the limit
  // is ever read.
  while (notes.size() <= kMaxNotesBytes && (n = std::fread(block, 1, sizeof block, file)) > 0) {
    notes.append(block, n);
    // The mark is tested once, as soon as at least three bytes are in, and removed only from the
    // very start.
    if (!markChecked && notes.size() >= kByteOrderMark.size()) {
      if (notes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        notes.erase(0, kByteOrderMark.size());
      }
      markChecked = true;
    }
  }
  if (!markChecked && notes == kByteOrderMark) notes.clear();
  const bool bad = std::ferror(file) != 0;
  // errno is saved before fclose can change it.
  const int error = errno;
  // Standard input is left open; only a file opened here is closed.
  if (file != stdin) std::fclose(file);
  if (bad) {
    reason = "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " +
             std::strerror(error);
    return false;
  }
  // Measured after the mark is removed, so a file that is the limit plus the mark still fits.
  tooLong = notes.size() > kMaxNotesBytes;
  return true;
}

// A key's system: the first generation of a fresh star, as orvane-roll KEY shows it.
std::unique_ptr<Star> systemOf(int32_t key) {
  auto star = std::make_unique<Star>();
  star->regenerate(key, nullptr);
  return star;
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
  return out;
}

}  // namespace

int addKeys(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Write, catalogue) || !catalogue.begin(reason)) {
    // An empty reason means openCatalogue has already printed the failure.
    return reason.empty() ? kFailed : failed(reason);
  }
  Catalogue::Put result;
  if (!r.keysFromInput) {
    for (int32_t key : r.keys) {
      if (!catalogue.put(key, r.change, false, result, reason)) return failed(reason);
    }
  } else {
    // Each block's keys go into the batch as they are read: a long list is never held whole, and
    // keys arriving slowly through a pipe are taken as they come.
    KeyLineParser parser;
    std::vector<int32_t> keys;
    // Standard input is read in 64 KiB blocks straight from the descriptor.
    std::vector<char> block(1 << 16);
    std::string error;
    for (;;) {
      const ssize_t got = read(STDIN_FILENO, block.data(), block.size());
      // A read cut short by a signal is retried unless SignalCatcher has caught one; then the loop
      // ends and the batch is rolled back below.
      if (got < 0 && errno == EINTR && !SignalCatcher::caught()) continue;
      if (got < 0) {
        if (SignalCatcher::caught()) break;
        const int why = errno;
        catalogue.rollback();
        return failed(std::string("cannot read standard input: ") + std::strerror(why));
      }
      keys.clear();
      // A read of 0 is the end of input; finish lets the parser hand over a last line that has no
      // line end.
      const bool good = got == 0 ? parser.finish(keys, error)
                                 : parser.take(std::string_view(block.data(), got), keys, error);
      // A bad line rolls back the whole batch, so no key of this add is kept, and exits with bad
      // usage.
      if (!good) {
        catalogue.rollback();
        return badUsage(error);
      }
      for (int32_t key : keys) {
        if (!catalogue.put(key, r.change, false, result, reason)) return failed(reason);
      }
      // The final block has been handled once its keys are put, so the loop stops at end of input
      // or on a signal.
      if (got == 0 || SignalCatcher::caught()) break;
    }
  }
  if (SignalCatcher::caught()) return interrupted(catalogue);
  return catalogue.commit(reason) ? kDone : failed(reason);
}

int editEntry(const CatalogueRequest& r) {
  EntryChange change = r.change;
  // The notes file is read before the catalogue is opened, so a bad or oversized file never
  // touches the catalogue.
  if (!r.noteFile.empty()) {
    std::string notes, reason;
    bool tooLong = false;
    if (!readNotesFile(r.noteFile, notes, tooLong, reason)) return failed(reason);
    if (tooLong) {
      // Only the start was read: the size of the whole is not known, and need not be.
      return badUsage("--note-file " + r.noteFile +
                      ": notes are at most 64 KiB (65536 bytes); it holds more than 64 KiB");
    }
    // checkNotes gives an empty string for acceptable notes, otherwise the message.
    if (std::string problem = checkNotes(notes); !problem.empty()) {
      return badUsage("--note-file " + r.noteFile + ": " + problem);
    }
    change.notes = std::move(notes);
  }
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Write, catalogue)) return kFailed;
  std::optional<CatalogueEntry> entry;
  // A catalogue that does not exist yet holds no key: nothing is created for an edit.
  if (!catalogue.get(r.keys[0], entry, reason)) return failed(reason);
  if (!entry) return failed(notThere(r.keys[0], catalogue));
  Catalogue::Put result;
  // The entry is looked up first without a batch so a missing key is reported plainly; the put
  // inside the batch checks again.
  if (!catalogue.begin(reason) || !catalogue.put(r.keys[0], change, true, result, reason)) {
    return failed(reason);
  }
  if (result == Catalogue::Put::Missing) {  // removed by another program meanwhile
    catalogue.rollback();
    return failed(notThere(r.keys[0], catalogue));
  }
  return catalogue.commit(reason) ? kDone : failed(reason);
}

int removeKeys(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Write, catalogue)) return kFailed;
  std::vector<int32_t> missing;
  if (!catalogue.remove(r.keys, missing, reason)) return failed(reason);
  // Each missing key gets its own message; the keys that were there are already removed.
  for (int32_t key : missing) failed(notThere(key, catalogue));
  return missing.empty() ? kDone : kFailed;
}

int listEntries(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Read, catalogue)) return kFailed;
  // Every entry is offered to the printer only while no signal is caught, so a long listing stops
  // between entries.
  const EntryWalk walk = [&](const std::function<bool(const CatalogueEntry&)>& each) {
    return catalogue.forEach(
        r.tag, [&](const CatalogueEntry& e) { return !SignalCatcher::caught() && each(e); },
        reason);
  };
  // Output stops at the first write that fails or after a signal.
  const Write write = [](const std::string& text) {
    return !SignalCatcher::caught() && writeText(text);
  };
  const Listing listing{catalogue.path(), r.tag, r.notes};
  if (!makePrinter(r.format)->entries(walk, listing, write)) return failed(reason);
  return finishOutput(kProgram);
}

int showEntry(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Read, catalogue)) return kFailed;
  std::optional<CatalogueEntry> entry;
  if (!catalogue.get(r.keys[0], entry, reason)) return failed(reason);
  if (!entry) return failed(notThere(r.keys[0], catalogue));
  // JSON is one line, the same form export writes.
  if (r.format == Format::Json) {
    writeText(entryJson(*entry) + "\n");
    return finishOutput(kProgram);
  }
  // Labels are padded to nine columns so the values line up.
  std::string text = "key      " + std::to_string(entry->key) + "\n";
  text += "name     " + entry->name + "\n";
  text += "tags     " + joined(entry->tags, " ") + "\n";
  text += "star     " + starSummary(*systemOf(entry->key)) + "\n";
  text += "added    " + entry->added + "\n";
  text += "changed  " + entry->changed + "\n";
  if (!entry->notes.empty()) {
    text += "notes\n" + entry->notes;
    // Notes that end without a line end get one, so the output ends with a newline.
    if (entry->notes.back() != '\n') text += "\n";
  }
  writeText(text);
  return finishOutput(kProgram);
}

int exportEntries(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Read, catalogue)) return kFailed;
  // For standard output entries are written as they are read; only a named file is written through
  // writeOutputFile.
  if (r.file == "-") {
    const bool read = catalogue.forEach(
        "",
        [](const CatalogueEntry& e) {
          return !SignalCatcher::caught() && writeText(entryJson(e) + "\n");
        },
        reason);
    if (!read) return failed(reason);
    return finishOutput(kProgram);
  }
  // Written over, the catalogue itself would be lost for a copy of it.
  struct stat target {
  }, source{};
  // Same device and inode means the same file even under another path or link; a target that does
  // not exist yet skips the check.
  if (stat(r.file.c_str(), &target) == 0 && stat(catalogue.path().c_str(), &source) == 0 &&
      target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
    return failed(r.file + " is the catalogue itself; export to another file");
  }
  // A file is written whole or not at all: an export cut short leaves any earlier one in place.
  std::string readFailure;
  const WriteResult written =
      writeOutputFile(r.file, Replace::Allowed, [&](OutputStream& out, std::string& why) {
        const bool read = catalogue.forEach(
            "",
            [&](const CatalogueEntry& e) {
              const std::string line = entryJson(e) + "\n";
              return !SignalCatcher::caught() && out.write(line.data(), line.size());
            },
            readFailure);
        // A caught signal fails the write with "interrupted", so no partial export replaces the
        // file.
        if (SignalCatcher::caught()) {
          why = "interrupted";
          return false;
        }
        if (!read) why = readFailure;
        return read;
      });
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  // readFailure is set only when forEach fails, and is reported ahead of the write's own message.
  if (!readFailure.empty()) return failed(readFailure);
  if (written.status != WriteStatus::Written) {
    return failed("could not write " + r.file + ": " + written.reason);
  }
  return kDone;
}

int importEntries(const CatalogueRequest& r) {
  const bool fromStdin = r.file == "-";
  // The input is opened before the catalogue, so an unreadable file fails without opening the
  // catalogue.
  const int fd = fromStdin ? STDIN_FILENO : ::open(r.file.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string name = fromStdin ? "standard input" : r.file;
  if (fd < 0) return failed("cannot read " + name + ": " + std::strerror(errno));
  Catalogue catalogue;
  std::string reason;
  ImportCounts counts;
  // Starts as Failed so that, when openCatalogue fails, the switch below returns kFailed without
  // printing twice.
  ImportResult result = ImportResult::Failed;
  if (openCatalogue(r, CatalogueAccess::Write, catalogue)) {
    result = importLines(catalogue, fd, name, counts, reason, [] { return SignalCatcher::caught(); });
  }
  if (!fromStdin) ::close(fd);
  switch (result) {
    case ImportResult::Imported:
      writeText(importSummary(counts) + "\n");
      return finishOutput(kProgram);
    case ImportResult::BadLine:
      return badUsage(reason);
    case ImportResult::Stopped:
      return SignalCatcher::status(kInterrupted);
    case ImportResult::Failed:
      break;
  }
  // An empty reason means the failure was already printed by openCatalogue.
  return reason.empty() ? kFailed : failed(reason);
}

}  // namespace orvane
