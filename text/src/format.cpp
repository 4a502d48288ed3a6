#include "orvane/text/format.h"

#include <cstdarg>
#include <cstdio>

namespace orvane::text {

std::string formatted(const char* pattern, ...) {
  // Most lines fit here; a longer one is formatted again at its full length, never cut.
  char line[512];
  std::va_list args;
  va_start(args, pattern);
  const int length = std::vsnprintf(line, sizeof line, pattern, args);
  va_end(args);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof line) {
    return std::string(line, static_cast<std::size_t>(length));
  }
  std::string longLine(static_cast<std::size_t>(length) + 1, '\0');
  va_start(args, pattern);
  std::vsnprintf(longLine.data(), longLine.size(), pattern, args);
  va_end(args);
  longLine.pop_back();
  return longLine;
}

std::string counted(int64_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace orvane::text
