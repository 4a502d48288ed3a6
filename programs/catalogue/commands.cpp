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
#include "orvane/cli/key_list.h"
#include "orvane/cli/printer.h"
#include "orvane/cli/signals.h"
#include "orvane/cli/standard_output.h"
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

// A file read line by line in blocks of what is there, holding at most `longest` bytes of a line: a longer line is
// refused as soon as it passes that length, however long it goes on. "-" is standard input.
class LineReader {
 public:
  LineReader(const std::string& path, std::size_t longest) : path_(path), longest_(longest) {
    file_ = path == "-" ? stdin : std::fopen(path.c_str(), "re");
    if (file_ == nullptr) error_ = errno;
  }
  ~LineReader() {
    if (file_ != nullptr && file_ != stdin) std::fclose(file_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool opened() const { return file_ != nullptr; }
  // The next line without its line feed; false at the end, on a failure (see error()) or on a
  // line longer than `longest` (see tooLong()).
  bool next(std::string_view& line) {
    line_.clear();
    for (;;) {
      if (at_ == end_ && !fill()) {
        if (error_ != 0 || line_.empty()) return false;
        break;  // the last line, without a line feed
      }
      const char* feed = static_cast<const char*>(std::memchr(block_ + at_, '\n', end_ - at_));
      const std::size_t upTo = feed != nullptr ? static_cast<std::size_t>(feed - block_) : end_;
      if (line_.size() + (upTo - at_) > longest_) {
        tooLong_ = true;
        ++number_;
        return false;
      }
      line_.append(block_ + at_, upTo - at_);
      at_ = feed != nullptr ? upTo + 1 : upTo;
      if (feed != nullptr) break;
    }
    ++number_;
    line = line_;
    return true;
  }
  std::size_t number() const { return number_; }
  int error() const { return error_; }
  bool tooLong() const { return tooLong_; }
  // "standard input" or the file's name, for messages.
  std::string name() const { return path_ == "-" ? "standard input" : path_; }

 private:
  // read(2), not fread: what a pipe holds is taken at once, so that a line too long is refused
  // as soon as it is, even when its writer has not finished it.
  bool fill() {
    at_ = end_ = 0;
    ssize_t got = 0;
    while ((got = ::read(fileno(file_), block_, sizeof block_)) < 0 && errno == EINTR &&
           !SignalCatcher::caught()) {
    }
    if (got < 0) error_ = errno;
    if (got <= 0) return false;
    end_ = static_cast<std::size_t>(got);
    return true;
  }

  std::string path_;
  std::size_t longest_;
  std::FILE* file_ = nullptr;
  char block_[1 << 16];
  std::size_t at_ = 0, end_ = 0;
  std::string line_;
  std::size_t number_ = 0;
  int error_ = 0;
  bool tooLong_ = false;
};

std::string cannotRead(const LineReader& in) {
  return "cannot read " + in.name() + ": " + std::strerror(in.error());
}

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

// After a signal the batch is dropped: a change is whole or absent.
int interrupted(Catalogue& catalogue) {
  catalogue.rollback();
  return SignalCatcher::status(kInterrupted);
}

// The whole of a notes file, without the byte-order mark some editors start a file with. Reading
// stops a block past the limit, so a huge file (or an endless one: /dev/zero, `yes |`) is never
// read whole; `tooLong` then says it holds more than notes may.
bool readNotesFile(const std::string& path, std::string& notes, bool& tooLong,
                   std::string& reason) {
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
  while (notes.size() <= kMaxNotesBytes && (n = std::fread(block, 1, sizeof block, file)) > 0) {
    notes.append(block, n);
    if (!markChecked && notes.size() >= kByteOrderMark.size()) {
      if (notes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        notes.erase(0, kByteOrderMark.size());
      }
      markChecked = true;
    }
  }
  if (!markChecked && notes == kByteOrderMark) notes.clear();
  const bool bad = std::ferror(file) != 0;
  const int error = errno;
  if (file != stdin) std::fclose(file);
  if (bad) {
    reason = "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " +
             std::strerror(error);
    return false;
  }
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
    std::vector<char> block(1 << 16);
    std::string error;
    for (;;) {
      const ssize_t got = read(STDIN_FILENO, block.data(), block.size());
      if (got < 0 && errno == EINTR && !SignalCatcher::caught()) continue;
      if (got < 0) {
        if (SignalCatcher::caught()) break;
        const int why = errno;
        catalogue.rollback();
        return failed(std::string("cannot read standard input: ") + std::strerror(why));
      }
      keys.clear();
      const bool good = got == 0 ? parser.finish(keys, error)
                                 : parser.take(std::string_view(block.data(), got), keys, error);
      if (!good) {
        catalogue.rollback();
        return badUsage(error);
      }
      for (int32_t key : keys) {
        if (!catalogue.put(key, r.change, false, result, reason)) return failed(reason);
      }
      if (got == 0 || SignalCatcher::caught()) break;
    }
  }
  if (SignalCatcher::caught()) return interrupted(catalogue);
  return catalogue.commit(reason) ? kDone : failed(reason);
}

int editEntry(const CatalogueRequest& r) {
  EntryChange change = r.change;
  if (!r.noteFile.empty()) {
    std::string notes, reason;
    bool tooLong = false;
    if (!readNotesFile(r.noteFile, notes, tooLong, reason)) return failed(reason);
    if (tooLong) {
      // Only the start was read: the size of the whole is not known, and need not be.
      return badUsage("--note-file " + r.noteFile +
                      ": notes are at most 64 KiB (65536 bytes); it holds more than 64 KiB");
    }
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
  LineReader in(r.file, kLongestEntryLine);
  if (!in.opened()) return failed(cannotRead(in));
  Catalogue catalogue;
  std::string reason;
  if (!openCatalogue(r, CatalogueAccess::Write, catalogue) || !catalogue.begin(reason)) {
    return reason.empty() ? kFailed : failed(reason);
  }
  uint64_t added = 0, updated = 0, kept = 0, unchanged = 0;
  std::string_view line;
  ImportedEntry imported;
  while (!SignalCatcher::caught() && in.next(line)) {
    if (isBlankLine(line)) continue;
    if (!readEntryJson(line, imported, reason)) {
      catalogue.rollback();
      return badUsage(in.name() + " line " + std::to_string(in.number()) + ": " + reason);
    }
    Catalogue::Imported result;
    if (!catalogue.import(imported, result, reason)) return failed(reason);
    switch (result) {
      case Catalogue::Imported::Added:
        ++added;
        break;
      case Catalogue::Imported::Updated:
        ++updated;
        break;
      case Catalogue::Imported::Kept:
        ++kept;
        break;
      case Catalogue::Imported::Unchanged:
        ++unchanged;
        break;
    }
  }
  if (SignalCatcher::caught()) return interrupted(catalogue);
  if (in.tooLong()) {
    catalogue.rollback();
    return badUsage(in.name() + " line " + std::to_string(in.number()) +
                    ": longer than any entry can be (over " + std::to_string(kLongestEntryLine) +
                    " bytes); it is not a line of an export");
  }
  if (in.error() != 0) {
    catalogue.rollback();
    return failed(cannotRead(in));
  }
  if (!catalogue.commit(reason)) return failed(reason);
  const auto count = [](uint64_t n) { return std::to_string(n); };
  writeText(count(added) + " added, " + count(updated) + " updated, " + count(kept) +
            " kept (the catalogue's were newer), " + count(unchanged) + " unchanged\n");
  return finishOutput(kProgram);
}

}  // namespace orvane
