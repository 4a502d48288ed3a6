#include "orvane/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <utility>

#include "orvane/generation/key_range.h"
#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

// Stands for the option's name in a validator's message; parse() puts the name in its place.
// Without it, the name goes in front of the message.
constexpr char kOptionName = '\x01';

// CLI11's ValidationError reads "NAME: message"; ours reads "NAME message", or the message
// alone for an argument that is not an option.
std::string validationText(const std::string& what) {
  const std::size_t colon = what.find(": ");
  if (colon == std::string::npos) return what;
  const std::string name = what.substr(0, colon);
  std::string message = what.substr(colon + 2);
  const std::size_t slot = message.find(kOptionName);
  if (slot != std::string::npos) return message.replace(slot, 1, name);
  if (name.empty() || name[0] != '-') return message;
  return name + " " + message;
}

std::string pairText(const std::string& what, const std::vector<PairMessage>& pairs) {
  for (const PairMessage& p : pairs) {
    const std::string a = p.first, b = p.second;
    if (what == a + " requires " + b || what == a + " excludes " + b ||
        what == b + " excludes " + a) {
      return p.message;
    }
  }
  return what;
}

// The option a CLI11 message names before its first ": ".
std::string optionNamed(const std::string& what) { return what.substr(0, what.find(": ")); }

// CLI11's parse never takes "--" as a value: it ends the options. Everything after it is left
// over as it is, so "-- -x" is an argument, not an option.
std::vector<std::string> afterOptions(int& argc, const char* const* argv) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--") continue;
    rest.assign(argv + i + 1, argv + argc);
    argc = i;
    break;
  }
  return rest;
}

// An option that takes a value, given as the last argument or followed by another option
// ("--key --windowed"), is missing its value: CLI11 would take the option for the value.
void checkValuesGiven(CLI::App& app, int argc, const char* const* argv, const ParseRules& rules) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!looksLikeOption(arg) || arg.find('=') != std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(arg);
    if (option == nullptr || option->get_items_expected_max() == 0) continue;  // a flag
    const bool given = i + 1 < argc && (!looksLikeOption(argv[i + 1]) || argv[i + 1][1] == '.');
    if (!given) {
      const std::string name = option->get_name();
      throw UsageError(missingValue(name, rules.needs ? rules.needs(name) : std::string()));
    }
    ++i;
  }
}

}  // namespace

std::string unexpectedArgument(const std::string& arg, const std::string& hint) {
  return "unexpected argument '" + arg + "'; " + hint;
}

std::string outOfRange(const std::string& text, const std::string& range) {
  return "'" + text + "' is out of range (" + range + ")";
}

std::string rangeText(int64_t lo, int64_t hi) {
  return std::to_string(lo) + " to " + std::to_string(hi);
}

bool readWholeNumber(const std::string& text, uint64_t& value) {
  const std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  if (text.size() == start || text.size() - start > 20) return false;
  uint64_t v = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

std::string missingValue(const std::string& option, const std::string& needs) {
  return option + " needs " + (needs.empty() ? "a value" : needs);
}

std::string notAKey(const std::string& text) {
  return "'" + text + "' is not a key; a key is a whole number from " + everyKeyText();
}

int32_t readKey(const std::string& option, const std::string& text) {
  int32_t key = 0;
  if (!parseKey(text, key)) {
    throw UsageError(option.empty() ? notAKey(text) : option + " " + notAKey(text));
  }
  return key;
}

std::string unknownOption(const std::string& arg) {
  return "unknown option '" + arg + "'; see --help";
}

bool looksLikeOption(const std::string& text) {
  return text.size() > 1 && text[0] == '-' && (text[1] < '0' || text[1] > '9');
}

CLI::Validator keyText() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int32_t key = 0;
        if (!parseKey(text, key)) {
          return notAKey(text);
        }
        text = std::to_string(key);
        return {};
      },
      "", "key");
}

CLI::Validator wholeNumber(uint64_t lo, uint64_t hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        uint64_t value = 0;
        if (!readWholeNumber(text, value)) {
          return "'" + text + "' is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
        }
        if (value < lo || value > hi) {
          return outOfRange(text, std::to_string(lo) + " to " + std::to_string(hi));
        }
        text = std::to_string(value);
        return {};
      },
      "", "whole number");
}

CLI::Validator oneOf(std::vector<std::string> names, std::string listed) {
  return CLI::Validator(
      [names = std::move(names), listed = std::move(listed)](std::string& text) -> std::string {
        for (const std::string& name : names) {
          if (text == name) return {};
        }
        return std::string("unknown ") + kOptionName + " '" + text + "'; it is " + listed;
      },
      "", "one of");
}

std::vector<std::string> parse(CLI::App& app, int argc, const char* const* argv,
                               const ParseRules& rules) {
  // Left-over arguments are sorted out below, so that "-5" can be a key and "--x" is named in
  // our words rather than CLI11's.
  app.allow_extras();
  const std::vector<std::string> rest = afterOptions(argc, argv);
  checkValuesGiven(app, argc, argv, rules);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ValidationError& e) {
    throw UsageError(validationText(e.what()));
  } catch (const CLI::RequiresError& e) {
    throw UsageError(pairText(e.what(), rules.pairs));
  } catch (const CLI::ExcludesError& e) {
    throw UsageError(pairText(e.what(), rules.pairs));
  } catch (const CLI::ArgumentMismatch& e) {
    // The only count an option of ours can miss: its value, given last with nothing after it.
    const std::string option = optionNamed(e.what());
    throw UsageError(missingValue(option, rules.needs ? rules.needs(option) : std::string()));
  } catch (const CLI::ParseError& e) {
    // Nothing of ours leads here; CLI11's words would still not be ours.
    const std::string option = optionNamed(e.what());
    throw UsageError(option.empty() || option[0] != '-' || option == e.what()
                         ? std::string("the command line cannot be read; see --help")
                         : "bad " + option + "; see --help");
  }
  std::vector<std::string> left;
  for (const std::string& arg : app.remaining()) {
    if (looksLikeOption(arg)) throw UsageError(unknownOption(arg));
    left.push_back(arg);
  }
  left.insert(left.end(), rest.begin(), rest.end());
  if (!rules.positionalsAllowed && !left.empty()) {
    throw UsageError(unexpectedArgument(left.front(), rules.strayHint));
  }
  return left;
}

std::vector<std::string> parse(CLI::App& app, int argc, const char* const* argv,
                               const std::vector<PairMessage>& pairs, bool positionalsAllowed) {
  ParseRules rules;
  rules.pairs = pairs;
  rules.positionalsAllowed = positionalsAllowed;
  return parse(app, argc, argv, rules);
}

CLI::Option* addKeyOption(CLI::App& app, const std::string& name, int32_t& key,
                          const std::string& description) {
  return app.add_option(name, key, description)->transform(keyText())->type_name("KEY");
}

}  // namespace orvane
