// orvane-roll: rolls star systems without a window and prints what the viewer prints at start:
// the trace of every generation, then the report of the last system.
// Links the generation library only.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvane/generation/star.h"

namespace {

constexpr char kUsage[] = "usage: orvane-roll [KEY ...]\n";

constexpr char kHelp[] =
    "Rolls a star system, printing every die as it falls, then the star and planet reports.\n"
    "\n"
    "  (no KEY)   the key is the clock's current second, as when the viewer starts\n"
    "  KEY ...    one star regenerated with each KEY in turn, as if the clock had shown it;\n"
    "             each generation is traced, the report is of the last system\n"
    "  --help     this text\n"
    "\n"
    "KEY is a whole number from -2147483648 to 2147483647. A star keeps whatever a generation\n"
    "does not roll, so a list of keys replays a viewer session that regenerated at those keys.\n";

// A decimal integer with an optional sign, nothing before or after, within 32 bits.
bool parseKey(const char* text, int32_t& key) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p == '\0') return false;
  int64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > 2147483648LL) return false;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return false;
  key = static_cast<int32_t>(value);
  return true;
}

// "-5" is a key; "-x", "--x" and the like are options, of which only --help exists.
bool looksLikeOption(const char* text) {
  return text[0] == '-' && text[1] != '\0' && (text[1] < '0' || text[1] > '9');
}

int reject(const char* argument) {
  if (looksLikeOption(argument)) {
    std::fprintf(stderr, "orvane-roll: unknown option '%s'; the only option is --help\n", argument);
  } else {
    std::fprintf(
        stderr,
        "orvane-roll: '%s' is not a key; a key is a whole number from -2147483648 to 2147483647\n",
        argument);
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> keys;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return std::fclose(stdout) == 0 ? 0 : 1;
    }
  }
  for (int i = 1; i < argc; ++i) {
    int32_t key = 0;
    if (parseKey(argv[i], key)) {
      keys.push_back(key);
    } else {
      return reject(argv[i]);
    }
  }

  // Thousands of keys print megabytes of trace: write in large blocks unless someone is watching.
  static char buffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  orvane::Star star;
  if (keys.empty()) {
    star.regenerate(stdout);
  } else {
    for (int32_t key : keys) star.regenerate(key, stdout);
  }
  star.printReport(stdout);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "orvane-roll: could not write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
