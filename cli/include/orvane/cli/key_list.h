// Lists of keys in a file or on standard input, one a line, as orvane-roll --find prints them:
// the one reader for every program that takes such a list. No SDL, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace orvane {

// A first field longer than this is no key, whatever it holds; it is refused without being read
// to its end.
constexpr std::size_t kLongestKeyField = 4096;

// Appends the keys of `in`, one a line: each line's first whitespace-separated field, blank lines
// skipped, so that `orvane-roll --find` lines (CRLF ends, tabs, text after the key) are read as
// they are. A UTF-8 byte-order mark at the start is skipped. The input is read in blocks: a line
// is never held whole, only up to kLongestKeyField of its first field.
// False with `error` on a line that is not a key ("line 3: 'x' is not a key; ...", quoting at
// most 40 characters of the field with printableExcerpt) or on UTF-16 or UTF-32 text ("the text
// is UTF-16; ..."), as soon as it is seen; `keys` is then unspecified. False too when the input
// could not be read to its end (or a signal cut the read short).
bool readKeyLines(std::istream& in, std::vector<int32_t>& keys, std::string& error);

}  // namespace orvane
