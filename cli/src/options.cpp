/*
 * Wraps a CLI11 App so that every option is added through one OptionSet, which keeps each option's
 * OptionText and the section heading current when it was added. help() prints those entries in the
 * order they were added, starting a heading each time the section changes, then any option the App
 * holds that was not added here. exclude() and require() record their pairs and messages, and
 * parse() hands them, with a lookup of each option's "needs" text, to orvane::parse. section()
 * affects only the options added after it, so it must come before the options it heads.
 */
#include "orvane/cli/options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "orvane/generation/key_range.h"
#include "orvane/text/words.h"

namespace orvane {
namespace {

constexpr std::size_t kHelpWidth = 94;  // as wide as the programs' own help prose
// Names plus two spaces that fit within this column share a line with the description; longer
// names get a line of their own.
constexpr std::size_t kDescriptionColumn = 22;

// "-j,--jobs" as a user reads it: "-j, --jobs".
std::string spelledNames(const std::string& names) {
  std::string out;
  std::istringstream in(names);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// `words` from column `indent` on, wrapped before kHelpWidth; the first line continues `line`.
std::string wrapped(std::string line, const std::string& words, std::size_t indent) {
  // The first output line begins with `line`, which may hold the padded names, and later lines
  // begin with `indent` spaces, so the description keeps one column.
  text::Wrapping wrapping;
  wrapping.width = kHelpWidth;
  wrapping.firstStart = std::move(line);
  wrapping.nextStart = std::string(indent, ' ');
  std::string out;
  for (const std::string& wrappedLine : text::wrapWords(words, wrapping)) out += wrappedLine + "\n";
  return out;
}

// One option's entry in --help.
std::string helpEntry(const OptionText& text) {
  std::string names = "  " + spelledNames(text.names);
  if (!text.value.empty()) names += " " + text.value;
  std::string words = text.help;
  const std::string tail = rangeAndDefault(text);
  if (!tail.empty()) words += " " + tail;
  // Example: "  -j, --jobs N" is 14 characters, and 14 + 2 fits in 22, so it is padded to column
  // 22. "  -f, --format FORMAT" is 21, and 21 + 2 = 23 does not fit, so the description starts on
  // the next line.
  if (names.size() + 2 > kDescriptionColumn) {
    return names + "\n" + wrapped(std::string(kDescriptionColumn, ' '), words, kDescriptionColumn);
  }
  names.resize(kDescriptionColumn, ' ');
  return wrapped(names, words, kDescriptionColumn);
}

}  // namespace

// Range "1 to 8" with default "4" gives "(1 to 8; default: 4)". A default alone gives "(default:
// 4)", and neither gives an empty string.
std::string rangeAndDefault(const OptionText& text) {
  if (text.range.empty() && text.byDefault.empty()) return {};
  std::string tail = "(" + text.range;
  if (!text.range.empty() && !text.byDefault.empty()) tail += "; ";
  if (!text.byDefault.empty()) tail += "default: " + text.byDefault;
  return tail + ")";
}

OptionSet::OptionSet(std::string program)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(program_)) {
  // With no arguments this removes CLI11's own help flag, so -h/--help is added below as a plain
  // flag into help_ and is listed by help() like any other option.
  app_->set_help_flag();
  // Last value wins for every single-value option added from here on.
  app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Added in the constructor, before any section() call, so these two entries come first, under no
  // heading.
  flag({"-h,--help", "print this help and exit"}, help_);
  flag({"--version", "print the program's name and version and exit"}, version_);
}

void OptionSet::section(std::string heading) { section_ = std::move(heading); }

namespace {

// --help ends an entry with its range and default in parentheses; a description of its own that
// ended so would be read as them by whoever reads --help (the docs test, a person).
void checkDescription(const OptionText& text) {
  if (!text.help.empty() && text.help.back() == ')') {
    throw std::logic_error(text.names + ": a description may not end with ')'");
  }
}

}  // namespace

CLI::Option* OptionSet::registered(const OptionText& text, CLI::Option* option, bool keepAll) {
  checkDescription(text);
  // keepAll is true only for list options; single-value options get TakeLast so that the last
  // repeat of an option wins.
  if (!keepAll) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  if (!text.value.empty()) option->type_name(text.value);
  // The order of described_ is the order of --help.
  described_.push_back({text, section_, option});
  return option;
}

OptionSet::~OptionSet() = default;

template <class T>
CLI::Option* OptionSet::add(const OptionText& text, T& into) {
  CLI::Option* option = app_->add_option(text.names, into, text.help);
  return registered(text, option);
}

template <class T>
CLI::Option* OptionSet::addList(const OptionText& text, std::vector<T>& into) {
  // Each use of the option takes one value, so a list is built by repeating the option, and a
  // following word is not taken as a second value.
  CLI::Option* option = app_->add_option(text.names, into, text.help)->allow_extra_args(false);
  return registered(text, option, /*keepAll=*/true);
}

template <class T>
CLI::Option* OptionSet::number(OptionText text, T& into, uint64_t lo, uint64_t hi) {
  // Only empty fields are filled in. Example: lo 1 and hi 64 give value "N", range "1 to 64" and
  // needs "a whole number from 1 to 64".
  if (text.value.empty()) text.value = "N";
  if (text.range.empty()) text.range = std::to_string(lo) + " to " + std::to_string(hi);
  if (text.needs.empty()) text.needs = "a whole number from " + text.range;
  return add(text, into)->transform(wholeNumber(lo, hi));
}

// The types options take; a new one is added here.
template CLI::Option* OptionSet::add(const OptionText&, std::string&);
template CLI::Option* OptionSet::add(const OptionText&, int32_t&);
template CLI::Option* OptionSet::add(const OptionText&, int64_t&);
template CLI::Option* OptionSet::add(const OptionText&, uint32_t&);
template CLI::Option* OptionSet::add(const OptionText&, uint64_t&);
template CLI::Option* OptionSet::add(const OptionText&, double&);
template CLI::Option* OptionSet::addList(const OptionText&, std::vector<std::string>&);
template CLI::Option* OptionSet::addList(const OptionText&, std::vector<int32_t>&);
template CLI::Option* OptionSet::number(OptionText, int32_t&, uint64_t, uint64_t);
template CLI::Option* OptionSet::number(OptionText, int64_t&, uint64_t, uint64_t);
template CLI::Option* OptionSet::number(OptionText, uint32_t&, uint64_t, uint64_t);
template CLI::Option* OptionSet::number(OptionText, uint64_t&, uint64_t, uint64_t);

CLI::Option* OptionSet::flag(const OptionText& text, bool& into) {
  checkDescription(text);
  CLI::Option* option = app_->add_flag(text.names, into, text.help);
  described_.push_back({text, section_, option});
  return option;
}

CLI::Option* OptionSet::key(OptionText text, int32_t& into) {
  // Same defaults as number(), with the range spanning every key from KeyRange's first to its
  // last.
  if (text.value.empty()) text.value = "KEY";
  if (text.needs.empty()) text.needs = "a key";
  if (text.range.empty()) text.range = rangeText(KeyRange::kFirstKey, KeyRange::kLastKey);
  return add(text, into)->transform(keyText().description(""));
}

CLI::Option* OptionSet::keyList(OptionText text, std::vector<int32_t>& into) {
  if (text.value.empty()) text.value = "KEY";
  if (text.needs.empty()) text.needs = "a key";
  if (text.range.empty()) text.range = rangeText(KeyRange::kFirstKey, KeyRange::kLastKey);
  return addList(text, into)->transform(keyText().description(""));
}

bool OptionSet::given(const CLI::Option* option) { return option->count() > 0; }

std::string OptionSet::nameOf(const CLI::Option* option) { return option->get_name(); }

// Only the exact spellings "--name" and "-n" match, so "--jobs=4" and bundled short flags such as
// "-jv" return false.
bool OptionSet::answersTo(const CLI::Option* option, const std::string& arg) {
  for (const std::string& l : option->get_lnames()) {
    if (arg == "--" + l) return true;
  }
  for (const std::string& n : option->get_snames()) {
    if (arg == "-" + n) return true;
  }
  return false;
}

void OptionSet::exclude(CLI::Option* a, CLI::Option* b, std::string message) {
  a->excludes(b);
  // The pair is kept by option name, so parse() can pass it on with its message.
  pairs_.push_back({a->get_name(), b->get_name(), std::move(message)});
}

void OptionSet::require(CLI::Option* a, CLI::Option* b, std::string message) {
  a->needs(b);
  pairs_.push_back({a->get_name(), b->get_name(), std::move(message)});
}

std::vector<std::string> OptionSet::parse(int argc, const char* const* argv, ParseRules rules) {
  // The caller's own pairs come first and this set's pairs are appended after them.
  rules.pairs.insert(rules.pairs.end(), pairs_.begin(), pairs_.end());
  // The lookup captures this, so it may be used only while this OptionSet is alive. A name that
  // matches no recorded option gets an empty string.
  rules.needs = [this](const std::string& name) -> std::string {
    for (const Described& d : described_) {
      if (d.option->get_name() == name) return d.text.needs;
    }
    return {};
  };
  return orvane::parse(*app_, argc, argv, rules);
}

std::string OptionSet::help() const {
  std::string text;
  std::string section;
  for (const Described& d : described_) {
    // The section starts empty, so the first heading is printed only if the first entry has one.
    // Each change of section adds a blank line, followed by the heading if there is one.
    if (d.section != section) {
      section = d.section;
      text += section.empty() ? "\n" : "\n" + section + "\n";
    }
    text += helpEntry(d.text);
  }
  bool headed = false;
  // Options that the App holds but that were never added through this set are printed last, after
  // a single blank line.
  for (const CLI::Option* option : app_->get_options()) {
    bool found = false;
    for (const Described& d : described_) found = found || d.option == option;
    if (found) continue;
    if (!headed) text += "\n";
    headed = true;
    // An option that takes no value, such as a flag, gets no value name in its entry.
    const std::string value = option->get_type_size() == 0 ? "" : option->get_type_name();
    text += helpEntry({option->get_name(), option->get_description(), value});
  }
  return text;
}

std::string versionLine(const std::string& program) {
  return program + " " + ORVANE_VERSION + "\n";
}

int usageError(const std::string& program, const std::string& message,
               const std::string& synopsis) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  if (!synopsis.empty()) std::fprintf(stderr, "%s\n", synopsis.c_str());
  return kBadUsage;
}

// The first non-empty line of `usage` is the default. A later line whose second word starts with
// "--" is chosen when that option is in argv before any "--", either bare or as "--opt=value". A
// later match replaces an earlier one. Example: argv holding "--list=x" picks "  prog --list ..."
// and returns "usage: prog --list ...".
std::string usageLineFor(const std::string& usage, int argc, const char* const* argv) {
  std::vector<std::string> lines;
  std::istringstream in(usage);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  if (lines.empty()) return {};
  std::string chosen = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string program, option;
    if (!(words >> program >> option) || option.rfind("--", 0) != 0) continue;
    for (int a = 1; a < argc; ++a) {
      const std::string arg = argv[a];
      if (arg == "--") break;
      if (arg.substr(0, arg.find('=')) == option) {
        chosen = "usage: " + lines[i].substr(lines[i].find_first_not_of(' '));
        break;
      }
    }
  }
  return chosen;
}

int printToStdout(const std::string& program, const std::string& text) {
  // Cleared first so that an errno left over from earlier calls is not reported as the cause of
  // this failure.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fclose, not fflush: a full disk may only say so when the file is closed.
  const bool closed = std::fclose(stdout) == 0;
  if (written && closed) return kDone;
  // stdout is closed even when the write fails, so nothing more can be written to it after this
  // call.
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program.c_str(),
               error != 0 ? std::strerror(error) : "the write failed");
  return kFailed;
}

int defaultJobs() {
  // hardware_concurrency() returns 0 when the count cannot be found, and that case gives one job.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace orvane
