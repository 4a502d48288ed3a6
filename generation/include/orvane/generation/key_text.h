// Keys written as text, as users type them on command lines: one parser for every program.
#pragma once

#include <cstdint>

namespace orvane {

// A decimal integer with an optional sign, nothing before or after, within 32 bits.
// False (and `key` untouched) for anything else.
bool parseKey(const char* text, int32_t& key);

}  // namespace orvane
