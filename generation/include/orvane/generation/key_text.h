// Keys written as text, as users type them on command lines: one parser for every program.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

// The whole of `text` as a decimal integer with an optional sign, nothing before or after (not
// even a NUL), within 32 bits. False (and `key` untouched) for anything else.
bool parseKey(std::string_view text, int32_t& key);

}  // namespace orvane
