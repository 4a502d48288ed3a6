// printf into a string, at whatever length it comes to, and a count with its noun.
#pragma once

#include <cstdint>
#include <string>

namespace orvane::text {

// What printf would write for `pattern` and the values after it, however long.
std::string formatted(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// "1 system", "2 systems", "0 systems", "-1 slots": `noun` with an s unless `n` is one.
std::string counted(int64_t n, const char* noun);

}  // namespace orvane::text
