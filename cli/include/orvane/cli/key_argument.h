// A key given on a command line, and the one sentence every program says for text that is not
// one.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The one sentence for text that is not a key:
//   'x' is not a key; a key is a whole number from -2147483648 to 2147483647
std::string notAKey(const std::string& text);

// A key read from text (a decimal integer within 32 bits, an optional sign, nothing else), or
// UsageError with "OPTION " before notAKey(text). `option` is empty for a key given as an
// argument rather than an option's value.
int32_t readKey(const std::string& option, const std::string& text);

}  // namespace orvane
