// The command line shared by orvane, orvane-roll and orvane-render: the exit statuses and the key
// parser (status.h, key_argument.h), the one sentence for an unknown option, and CLI11
// validators and parsing that speak with those words. The options themselves are registered
// through OptionSet (options.h), which builds on this. Prints nothing: each program prints the
// messages after its own name. No SDL, no GL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvane/cli/key_argument.h"
#include "orvane/cli/status.h"

// Declared only: the files that build options include <CLI/CLI.hpp>, the rest never parse it.
namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace orvane {

// The one sentence for an unknown option: unknown option '--x'; see --help
std::string unknownOption(const std::string& arg);

// "-5" is a (negative) key; "-x", "--x" and the like are options.
bool looksLikeOption(const std::string& text);

// The one sentence for an argument that is neither an option nor taken where it stands:
//   unexpected argument '6'; HINT      (HINT says how to give it, e.g. several keys)
std::string unexpectedArgument(const std::string& arg, const std::string& hint);

// The one sentence for a number outside its range, after the option's name:
//   '0' is out of range (1 to 1024)
std::string outOfRange(const std::string& text, const std::string& range);

// "1 to 1024": a range as --help, the manual pages and the messages write it.
std::string rangeText(int64_t lo, int64_t hi);

// A whole decimal number (an optional '+', digits, nothing else) into `value`; false for other
// text and for a number past 2^64 - 1. Every count a program takes is read by it.
bool readWholeNumber(const std::string& text, uint64_t& value);

// Validators for CLI11 options (`->transform(...)`). Each one rewrites a good value into plain
// decimal, so that CLI11's own conversion reads it as we did ("010" is ten, not eight, "+5"
// is five), and refuses a bad one with our words; parse() puts the option's name in front.
CLI::Validator keyText();  // notAKey
// 'x' is not a whole number from lo to hi; '0' is out of range (lo to hi)
CLI::Validator wholeNumber(uint64_t lo, uint64_t hi);
// One of `names`: "unknown --opt 'x'; it is " + listed, e.g. listed = "text, json or csv".
CLI::Validator oneOf(std::vector<std::string> names, std::string listed);

// A sentence of its own for a CLI11 `needs` or `excludes` between two options, in place of
// CLI11's "--a requires --b" or "--a excludes --b" (either order, for excludes).
struct PairMessage {
  std::string first;
  std::string second;
  std::string message;
};

// How parse() treats what it cannot hand to an option.
struct ParseRules {
  std::vector<PairMessage> pairs;  // needs/excludes in our words
  // Arguments that are not options (keys, say) are returned; without, the first is refused
  // with unexpectedArgument(arg, strayHint).
  bool positionalsAllowed = true;
  std::string strayHint = "see --help";
  // What the option named (its long name) needs, for "--key needs a key"; "a value" when empty
  // or when it returns "".
  std::function<std::string(const std::string& option)> needs;
};

// Runs app.parse(argc, argv) and turns every CLI11 failure into UsageError with our words:
// a validator's message after the option's name, `pairs` for needs/excludes, missingValue() for
// an option left without its value, and unknownOption() for an argument that looks like an
// option and no option takes. "--" ends the options: every argument after it is left over, as
// it is. Arguments left over that do not look like options (keys, say, "-5" among them) are
// returned in order. --help and --version are left to the program (declare them as flags).
std::vector<std::string> parse(CLI::App& app, int argc, const char* const* argv,
                               const ParseRules& rules);
std::vector<std::string> parse(CLI::App& app, int argc, const char* const* argv,
                               const std::vector<PairMessage>& pairs = {},
                               bool positionalsAllowed = true);

// The one sentence for an option given last without its value: "--key needs a key".
std::string missingValue(const std::string& option, const std::string& needs);

// The key option as every program spells it: `app.add_option(name, key, description)` whose
// value is read by keyText(). The option is returned for more settings (needs, excludes...).
CLI::Option* addKeyOption(CLI::App& app, const std::string& name, int32_t& key,
                          const std::string& description = "");

}  // namespace orvane
