#include "orvane/catalogue/import.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "orvane/catalogue/entry_json.h"

namespace orvane {
namespace {

// Lines of a descriptor, read in blocks of what is there, holding at most `longest` bytes of a
// line: a longer line is refused as soon as it passes that length, however long it goes on.
class LineReader {
 public:
  LineReader(int fd, std::size_t longest, const std::function<bool()>& stopped)
      : fd_(fd), longest_(longest), stopped_(stopped) {}

  // The next line without its line feed; false at the end, on a failure (see error()), on a
  // line longer than `longest` (see tooLong()) or when stopped.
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

 private:
  // read(2), not fread: what a pipe holds is taken at once, so that a line too long is refused
  // as soon as it is, even when its writer has not finished it.
  bool fill() {
    at_ = end_ = 0;
    ssize_t got = 0;
    while ((got = ::read(fd_, block_, sizeof block_)) < 0 && errno == EINTR && !stopped_()) {
    }
    if (got < 0) error_ = errno;
    if (got <= 0) return false;
    end_ = static_cast<std::size_t>(got);
    return true;
  }

  int fd_;
  std::size_t longest_;
  const std::function<bool()>& stopped_;
  char block_[1 << 16];
  std::size_t at_ = 0, end_ = 0;
  std::string line_;
  std::size_t number_ = 0;
  int error_ = 0;
  bool tooLong_ = false;
};

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

void count(Catalogue::Imported result, ImportCounts& counts) {
  switch (result) {
    case Catalogue::Imported::Added:
      ++counts.added;
      break;
    case Catalogue::Imported::Updated:
      ++counts.updated;
      break;
    case Catalogue::Imported::Kept:
      ++counts.kept;
      break;
    case Catalogue::Imported::Unchanged:
      ++counts.unchanged;
      break;
  }
}

}  // namespace

std::string importSummary(const ImportCounts& counts) {
  return std::to_string(counts.added) + " added, " + std::to_string(counts.updated) + " updated, " +
         std::to_string(counts.kept) + " kept (the catalogue's were newer), " +
         std::to_string(counts.unchanged) + " unchanged";
}

ImportResult importLines(Catalogue& catalogue, int fd, const std::string& name,
                         ImportCounts& counts, std::string& reason,
                         const std::function<bool()>& stopped) {
  counts = {};
  if (!catalogue.begin(reason)) return ImportResult::Failed;
  // A heap block: the reader's buffer is too large for a thread's stack.
  auto in = std::make_unique<LineReader>(fd, kLongestEntryLine, stopped);
  const auto lineNumber = [&] { return name + " line " + std::to_string(in->number()) + ": "; };
  std::string_view line;
  ImportedEntry imported;
  while (!stopped() && in->next(line)) {
    if (isBlankLine(line)) continue;
    if (!readEntryJson(line, imported, reason)) {
      catalogue.rollback();
      reason = lineNumber() + reason;
      return ImportResult::BadLine;
    }
    Catalogue::Imported result;
    if (!catalogue.import(imported, result, reason)) return ImportResult::Failed;
    count(result, counts);
  }
  if (stopped()) {
    catalogue.rollback();
    return ImportResult::Stopped;
  }
  if (in->tooLong()) {
    catalogue.rollback();
    reason = lineNumber() + "longer than any entry can be (over " +
             std::to_string(kLongestEntryLine) + " bytes); it is not a line of an export";
    return ImportResult::BadLine;
  }
  if (in->error() != 0) {
    catalogue.rollback();
    reason = "cannot read " + name + ": " + std::strerror(in->error());
    return ImportResult::Failed;
  }
  return catalogue.commit(reason) ? ImportResult::Imported : ImportResult::Failed;
}

}  // namespace orvane
