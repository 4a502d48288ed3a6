#include "commands.h"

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
#include "orvane/cli/command_line.h"
#include "orvane/cli/printer.h"
#include "orvane/cli/signals.h"
#include "orvane/cli/standard_output.h"
#include "orvane/generation/key_text.h"
#include "orvane/generation/star.h"
#include "orvane/output/output_file.h"
#include "orvane/survey/export.h"

namespace orvane {
namespace {

constexpr char kProgram[] = "orvane-catalogue";

int failed(const std::string& reason) {
  std::fprintf(stderr, "orvane-catalogue: %s\n", reason.c_str());
  return kFailed;
}

int badUsage(const std::string& reason) {
  std::fprintf(stderr, "orvane-catalogue: %s\n", reason.c_str());
  return kBadUsage;
}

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

// A file read line by line with getline(3), so that a line of any length is read whole and a
// stream of any length is never held whole; "-" is standard input.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : path_(path) {
    file_ = path == "-" ? stdin : std::fopen(path.c_str(), "re");
    if (file_ == nullptr) error_ = errno;
  }
  ~LineReader() {
    std::free(line_);
    if (file_ != nullptr && file_ != stdin) std::fclose(file_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool opened() const { return file_ != nullptr; }
  // The next line without its line feed; false at the end or on a failure (see failed()).
  bool next(std::string_view& line) {
    errno = 0;
    const ssize_t length = getline(&line_, &capacity_, file_);
    if (length < 0) {
      if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
      return false;
    }
    ++number_;
    std::size_t size = static_cast<std::size_t>(length);
    if (size > 0 && line_[size - 1] == '\n') --size;
    line = std::string_view(line_, size);
    return true;
  }
  std::size_t number() const { return number_; }
  int error() const { return error_; }
  // "standard input" or the file's name, for messages.
  std::string name() const { return path_ == "-" ? "standard input" : path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  char* line_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t number_ = 0;
  int error_ = 0;
};

std::string cannotRead(const LineReader& in) {
  return "cannot read " + in.name() + ": " + std::strerror(in.error());
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The first whitespace-separated field of a line; empty for a blank line.
std::string_view firstField(std::string_view line) {
  std::size_t begin = 0;
  while (begin < line.size() && isSpace(line[begin])) ++begin;
  std::size_t end = begin;
  while (end < line.size() && !isSpace(line[end])) ++end;
  return line.substr(begin, end - begin);
}

// After a signal the batch is dropped: a change is whole or absent.
int interrupted(Catalogue& catalogue) {
  catalogue.rollback();
  return SignalCatcher::status(kInterrupted);
}

// The whole of a notes file, at most one byte over the limit so that the limit's sentence can
// say how much there was without reading a huge file whole.
bool readNotesFile(const std::string& path, std::string& notes, std::string& reason) {
  std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "re");
  if (file == nullptr) {
    reason = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  notes.clear();
  char block[8192];
  std::size_t n = 0;
  while (notes.size() <= kMaxNotesBytes && (n = std::fread(block, 1, sizeof block, file)) > 0) {
    notes.append(block, n);
  }
  const bool bad = std::ferror(file) != 0;
  const int error = errno;
  if (file != stdin) std::fclose(file);
  if (bad) {
    reason = "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " +
             std::strerror(error);
    return false;
  }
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
    return reason.empty() ? kFailed : failed(reason);
  }
  Catalogue::Put result;
  if (!r.keysFromInput) {
    for (int32_t key : r.keys) {
      if (!catalogue.put(key, r.change, false, result, reason)) return failed(reason);
    }
  } else {
    // Each key goes into the batch as it is read: a long list is never held whole.
    LineReader in("-");
    std::string_view line;
    while (!SignalCatcher::caught() && in.next(line)) {
      const std::string_view field = firstField(line);
      if (field.empty()) continue;
      int32_t key = 0;
      if (!parseKey(field, key)) {
        catalogue.rollback();
        return badUsage("line " + std::to_string(in.number()) + ": " + notAKey(std::string(field)));
      }
      if (!catalogue.put(key, r.change, false, result, reason)) return failed(reason);
    }
    if (SignalCatcher::caught()) return interrupted(catalogue);
    if (in.error() != 0) {
      catalogue.rollback();
      return failed(cannotRead(in));
    }
  }
  if (SignalCatcher::caught()) return interrupted(catalogue);
  return catalogue.commit(reason) ? kDone : failed(reason);
}

int editEntry(const CatalogueRequest& r) {
  EntryChange change = r.change;
  if (!r.noteFile.empty()) {
    std::string notes, reason;
    if (!readNotesFile(r.noteFile, notes, reason)) return failed(reason);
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
  for (int32_t key : missing) failed(notThere(key, catalogue));
  return missing.empty() ? kDone : kFailed;
}

int listEntries(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Read, catalogue)) return kFailed;
  const EntryWalk walk = [&](const std::function<bool(const CatalogueEntry&)>& each) {
    return catalogue.forEach(
        r.tag, [&](const CatalogueEntry& e) { return !SignalCatcher::caught() && each(e); },
        reason);
  };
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
  if (r.format == Format::Json) {
    writeText(entryJson(*entry) + "\n");
    return finishOutput(kProgram);
  }
  std::string text = "key      " + std::to_string(entry->key) + "\n";
  text += "name     " + entry->name + "\n";
  text += "tags     " + joined(entry->tags, " ") + "\n";
  text += "star     " + starSummary(*systemOf(entry->key)) + "\n";
  text += "added    " + entry->added + "\n";
  text += "changed  " + entry->changed + "\n";
  if (!entry->notes.empty()) {
    text += "notes\n" + entry->notes;
    if (entry->notes.back() != '\n') text += "\n";
  }
  writeText(text);
  return finishOutput(kProgram);
}

int exportEntries(const CatalogueRequest& r) {
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Read, catalogue)) return kFailed;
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
        if (SignalCatcher::caught()) {
          why = "interrupted";
          return false;
        }
        if (!read) why = readFailure;
        return read;
      });
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  if (!readFailure.empty()) return failed(readFailure);
  if (written.status != WriteStatus::Written) {
    return failed("could not write " + r.file + ": " + written.reason);
  }
  return kDone;
}

int importEntries(const CatalogueRequest& r) {
  LineReader in(r.file);
  if (!in.opened()) return failed(cannotRead(in));
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Write, catalogue) || !catalogue.begin(reason)) {
    return reason.empty() ? kFailed : failed(reason);
  }
  uint64_t added = 0, updated = 0;
  std::string_view line;
  ImportedEntry imported;
  while (!SignalCatcher::caught() && in.next(line)) {
    if (firstField(line).empty()) continue;
    if (!readEntryJson(line, imported, reason)) {
      catalogue.rollback();
      return badUsage(in.name() + " line " + std::to_string(in.number()) + ": " + reason);
    }
    Catalogue::Put result;
    if (!catalogue.import(imported, result, reason)) return failed(reason);
    ++(result == Catalogue::Put::Added ? added : updated);
  }
  if (SignalCatcher::caught()) return interrupted(catalogue);
  if (in.error() != 0) {
    catalogue.rollback();
    return failed(cannotRead(in));
  }
  if (!catalogue.commit(reason)) return failed(reason);
  std::printf("%llu added, %llu updated\n", static_cast<unsigned long long>(added),
              static_cast<unsigned long long>(updated));
  return finishOutput(kProgram);
}

}  // namespace orvane
