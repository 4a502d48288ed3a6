// The command line shared by orvane, orvane-roll and orvane-render: the exit statuses, the key
// parser with its one sentence for a bad key, the one sentence for an unknown option, and CLI11
// validators and parsing that speak with those words. Prints nothing: each program prints the
// messages after its own name. No SDL, no GL.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {

// Every program's exit statuses.
enum Status : int {
  kDone = 0,
  kFailed = 1,         // a failure while working: output not written, no display
  kBadUsage = 2,       // a wrong command line; one line on stderr names what is wrong
  kInterrupted = 130,  // SIGINT (Ctrl+C): 128 + 2
  kTerminated = 143,   // SIGTERM: 128 + 15
};

// Bad usage. what() is the one line that names the problem, without the program's name.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one sentence for text that is not a key:
//   'x' is not a key; a key is a whole number from -2147483648 to 2147483647
std::string notAKey(const std::string& text);

// A key read from text (a decimal integer within 32 bits, an optional sign, nothing else), or
// UsageError with "OPTION " before notAKey(text). `option` is empty for a key given as an
// argument rather than an option's value.
int32_t readKey(const std::string& option, const std::string& text);

// The one sentence for an unknown option: unknown option '--x'; see --help
std::string unknownOption(const std::string& arg);

// "-5" is a (negative) key; "-x", "--x" and the like are options.
bool looksLikeOption(const std::string& text);

// Validators for CLI11 options (`->transform(...)`). Each one rewrites a good value into plain
// decimal, so that CLI11's own conversion reads it as we did ("010" is ten, not eight), and
// refuses a bad one with our words; parse() puts the option's name in front.
CLI::Validator keyText();                              // notAKey
CLI::Validator wholeNumber(uint64_t lo, uint64_t hi);  // 'x' is not a whole number from lo to hi
// One of `names`: "unknown --opt 'x'; it is " + listed, e.g. listed = "text, json or csv".
CLI::Validator oneOf(std::vector<std::string> names, std::string listed);

// A sentence of its own for a CLI11 `needs` or `excludes` between two options, in place of
// CLI11's "--a requires --b" or "--a excludes --b" (either order, for excludes).
struct PairMessage {
  const char* first;
  const char* second;
  const char* message;
};

// Runs app.parse(argc, argv) and turns every CLI11 failure into UsageError with our words:
// a validator's message after the option's name, `pairs` for needs/excludes, and
// unknownOption() for an argument that looks like an option and no option takes. Arguments left
// over that do not look like options (keys, say, "-5" among them) are returned in order; with
// `positionalsAllowed` false, the first of them is refused as an unknown option too.
// --help and --version are left to the program (declare them as flags).
std::vector<std::string> parse(CLI::App& app, int argc, const char* const* argv,
                               const std::vector<PairMessage>& pairs = {},
                               bool positionalsAllowed = true);

// The key option as every program spells it: `app.add_option(name, key, description)` whose
// value is read by keyText(). The option is returned for more settings (needs, excludes...).
CLI::Option* addKeyOption(CLI::App& app, const std::string& name, int32_t& key,
                          const std::string& description = "");

}  // namespace orvane
