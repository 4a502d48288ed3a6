#include "orvane/cli/key_list.h"

#include <string_view>

#include "orvane/cli/command_line.h"
#include "orvane/cli/printable.h"
#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

using namespace std::string_literals;

// The marks some editors start a file with. UTF-32's before UTF-16's, whose marks begin them.
struct ByteOrderMark {
  std::string_view bytes;
  const char* encoding;  // nullptr: text we read, the mark skipped
};
const ByteOrderMark kMarks[] = {
    {std::string_view("\xEF\xBB\xBF", 3), nullptr},
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32"},
    {std::string_view("\xFF\xFE", 2), "UTF-16"},
    {std::string_view("\xFE\xFF", 2), "UTF-16"},
};

// Blanks between fields and around lines; '\n' alone ends a line, so "\r\n" ends one too.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string wideText(const char* encoding) {
  return "the text is "s + encoding + "; keys are read from ASCII or UTF-8 text";
}

// Reads the lines of a key list block by block, holding no more of a line than its first field.
class KeyLineReader {
 public:
  explicit KeyLineReader(std::vector<int32_t>& keys) : keys_(keys) {}

  // The start of the input, before any block: the byte-order mark skipped, wide text refused.
  // Returns how many bytes of `start` to skip, or false.
  bool checkStart(std::string_view start, std::size_t& skip, std::string& error) const {
    for (const ByteOrderMark& mark : kMarks) {
      if (start.substr(0, mark.bytes.size()) != mark.bytes) continue;
      if (mark.encoding != nullptr) {
        error = wideText(mark.encoding);
        return false;
      }
      skip = mark.bytes.size();
      return true;
    }
    // UTF-16 without a mark: the ASCII of a key with a NUL before or after each character.
    if (start.size() >= 2 && (start[0] == '\0') != (start[1] == '\0')) {
      error = wideText("UTF-16");
      return false;
    }
    skip = 0;
    return true;
  }

  bool take(std::string_view block, std::string& error) {
    for (const char c : block) {
      if (state_ == State::Rest) {
        if (c == '\n') nextLine();
        continue;
      }
      if (c == '\n' || isBlank(c)) {
        if (state_ == State::Field && !endField(error)) return false;
        if (c == '\n')
          nextLine();
        else if (state_ == State::Field)
          state_ = State::Rest;
        continue;
      }
      state_ = State::Field;
      field_ += c;
      if (field_.size() > kLongestKeyField) return refuse(error);
    }
    return true;
  }

  bool finish(std::string& error) { return state_ != State::Field || endField(error); }

 private:
  enum class State { LineStart, Field, Rest };

  void nextLine() {
    ++line_;
    state_ = State::LineStart;
  }

  bool endField(std::string& error) {
    int32_t key = 0;
    if (!parseKey(field_, key)) return refuse(error);
    keys_.push_back(key);
    field_.clear();
    return true;
  }

  bool refuse(std::string& error) const {
    error = "line " + std::to_string(line_) + ": " + notAKey(printableExcerpt(field_));
    return false;
  }

  std::vector<int32_t>& keys_;
  State state_ = State::LineStart;
  std::size_t line_ = 1;
  std::string field_;  // the first field of the line, up to kLongestKeyField + 1 bytes
};

}  // namespace

bool readKeyLines(std::istream& in, std::vector<int32_t>& keys, std::string& error) {
  constexpr std::size_t kBlock = 1 << 16;
  std::string block(kBlock, '\0');
  KeyLineReader reader(keys);
  bool first = true;
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    std::string_view text(block.data(), got);
    if (first) {
      std::size_t skip = 0;
      if (!reader.checkStart(text, skip, error)) return false;
      text.remove_prefix(skip);
      first = false;
    }
    if (!reader.take(text, error)) return false;
    if (got < block.size()) break;
  }
  if (in.bad()) {
    error = "the keys could not be read to the end";
    return false;
  }
  return reader.finish(error);
}

}  // namespace orvane
