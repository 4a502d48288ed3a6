// Lists of keys in a file or on standard input, one a line, as orvane-roll --find prints them:
// the one reader for every program that takes such a list. No SDL, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A first field longer than this is no key, whatever it holds; it is refused without being read
// to its end.
constexpr std::size_t kLongestKeyField = 4096;

// The rules of a key list, fed block by block, for a program that reads its input itself and acts
// on each key as it comes (orvane-catalogue add -) rather than on the whole list at the end.
// Each line's first whitespace-separated field is a key, blank lines skipped, so that
// `orvane-roll --find` lines (CRLF ends, tabs, text after the key) are read as they are. A UTF-8
// byte-order mark at the start is skipped. A line is never held whole, only up to
// kLongestKeyField of its first field.
// take() and finish() return false with `error` on a line that is not a key ("line 3: 'x' is not a
// key; ...", quoting at most 40 characters of the field with printableExcerpt) or on UTF-16 or
// UTF-32 text ("the text is UTF-16; ..."), as soon as it is seen; nothing more may then be fed.
class KeyLineParser {
 public:
  // The next bytes of the input, of any size (a block may end inside a line or a mark). The keys
  // of the lines it completes are appended to `keys`.
  bool take(std::string_view block, std::vector<int32_t>& keys, std::string& error);
  // The end of the input: the last line's key, when it has no line feed, is appended.
  bool finish(std::vector<int32_t>& keys, std::string& error);

 private:
  enum class State { LineStart, Field, Rest };
  bool begin(std::string_view& block, std::vector<int32_t>& keys, std::string& error);
  bool lines(std::string_view block, std::vector<int32_t>& keys, std::string& error);
  bool endField(std::vector<int32_t>& keys, std::string& error);
  bool refuse(std::string& error) const;

  bool started_ = false;  // the start was checked for a byte-order mark and wide text
  std::string start_;     // the first bytes, held until there are enough to check
  State state_ = State::LineStart;
  std::size_t line_ = 1;
  std::string field_;  // the first field of the line, up to kLongestKeyField + 1 bytes
};

// Appends the keys of `in`, read in blocks with KeyLineParser's rules. False with its `error`,
// or when the input could not be read to its end (or a signal cut the read short); `keys` is then
// unspecified.
bool readKeyLines(std::istream& in, std::vector<int32_t>& keys, std::string& error);

}  // namespace orvane
