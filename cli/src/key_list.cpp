#include "orvane/cli/key_list.h"

#include <algorithm>
#include <string_view>

#include "orvane/cli/key_argument.h"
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

// The start of the input, before any line: the byte-order mark skipped, wide text refused.
// Returns how many bytes of `start` to skip, or false.
bool checkStart(std::string_view start, std::size_t& skip, std::string& error) {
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

// The longest mark: the start is checked once this much of it is there, or at the end.
constexpr std::size_t kStartChecked = 4;

}  // namespace

bool KeyLineParser::take(std::string_view block, std::vector<int32_t>& keys,
                         std::string& error) {
  if (!started_ && !begin(block, keys, error)) return false;
  return lines(block, keys, error);
}

bool KeyLineParser::finish(std::vector<int32_t>& keys, std::string& error) {
  if (!started_) {
    // Fewer bytes than the longest mark in all: they are checked as they are.
    started_ = true;
    std::size_t skip = 0;
    if (!checkStart(start_, skip, error)) return false;
    if (!lines(std::string_view(start_).substr(skip), keys, error)) return false;
  }
  return state_ != State::Field || endField(keys, error);
}

// Holds the first bytes until a mark can be told apart, then reads them as lines; `block` is left
// with what comes after them.
bool KeyLineParser::begin(std::string_view& block, std::vector<int32_t>& keys,
                          std::string& error) {
  const std::size_t wanted = kStartChecked - start_.size();
  start_.append(block.substr(0, wanted));
  block.remove_prefix(std::min(wanted, block.size()));
  if (start_.size() < kStartChecked) return true;
  started_ = true;
  std::size_t skip = 0;
  if (!checkStart(start_, skip, error)) return false;
  return lines(std::string_view(start_).substr(skip), keys, error);
}

bool KeyLineParser::lines(std::string_view block, std::vector<int32_t>& keys,
                          std::string& error) {
  for (const char c : block) {
    if (state_ == State::Rest) {
      if (c == '\n') {
        ++line_;
        state_ = State::LineStart;
      }
      continue;
    }
    if (c == '\n' || isBlank(c)) {
      if (state_ == State::Field && !endField(keys, error)) return false;
      if (c == '\n') {
        ++line_;
        state_ = State::LineStart;
      } else if (state_ == State::Field) {
        state_ = State::Rest;
      }
      continue;
    }
    state_ = State::Field;
    field_ += c;
    if (field_.size() > kLongestKeyField) return refuse(error);
  }
  return true;
}

bool KeyLineParser::endField(std::vector<int32_t>& keys, std::string& error) {
  int32_t key = 0;
  if (!parseKey(field_, key)) return refuse(error);
  keys.push_back(key);
  field_.clear();
  return true;
}

bool KeyLineParser::refuse(std::string& error) const {
  error = "line " + std::to_string(line_) + ": " + notAKey(printableExcerpt(field_));
  return false;
}

bool readKeyLines(std::istream& in, std::vector<int32_t>& keys, std::string& error) {
  constexpr std::size_t kBlock = 1 << 16;
  std::string block(kBlock, '\0');
  KeyLineParser parser;
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    if (!parser.take(std::string_view(block.data(), got), keys, error)) return false;
    if (got < block.size()) break;
  }
  if (in.bad()) {
    error = "the keys could not be read to the end";
    return false;
  }
  return parser.finish(keys, error);
}

}  // namespace orvane
