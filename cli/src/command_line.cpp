#include "orvane/cli/command_line.h"

#include <utility>

#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

// Stands for the option's name in a validator's message; parse() puts the name in its place.
// Without it, the name goes in front of the message.
constexpr char kOptionName = '\x01';

// A whole decimal number from lo to hi, nothing before or after.
bool readWhole(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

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

}  // namespace

std::string notAKey(const std::string& text) {
  return "'" + text + "' is not a key; a key is a whole number from -2147483648 to 2147483647";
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
        if (!readWhole(text, lo, hi, value)) {
          return "'" + text + "' is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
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
                               const std::vector<PairMessage>& pairs, bool positionalsAllowed) {
  // Left-over arguments are sorted out below, so that "-5" can be a key and "--x" is named in
  // our words rather than CLI11's.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ValidationError& e) {
    throw UsageError(validationText(e.what()));
  } catch (const CLI::RequiresError& e) {
    throw UsageError(pairText(e.what(), pairs));
  } catch (const CLI::ExcludesError& e) {
    throw UsageError(pairText(e.what(), pairs));
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  std::vector<std::string> left;
  for (const std::string& arg : app.remaining()) {
    if (looksLikeOption(arg) || !positionalsAllowed) throw UsageError(unknownOption(arg));
    left.push_back(arg);
  }
  return left;
}

CLI::Option* addKeyOption(CLI::App& app, const std::string& name, int32_t& key,
                          const std::string& description) {
  return app.add_option(name, key, description)->transform(keyText())->type_name("KEY");
}

}  // namespace orvane
