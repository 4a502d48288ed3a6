// One description per option, and what every program does around its options: the version
// line, the usage-error line, --help and --version on standard output, the default number of
// jobs. Each option's text, value, range and default are written once, where it is registered;
// --help is made from them, the messages name the value a missing one needs, and
// tests/docs/options_docs_test checks the manual pages and the README's option tables against
// --help. Prints nothing but what the functions below say they print. No SDL, no GL.
//
// Adding an option to a program:
//
//   OptionSet options("orvane-roll");          // -h, --help and --version come with it
//   options.section("Output:");                // a heading in --help (optional)
//   options.number({"-j,--jobs", "worker threads", "N", "", "", "every core"}, jobs, 1, 1024);
//   options.flag({"--find", "print each system that passes the filters"}, find);
//   options.add({"--format", "what to print", "FORMAT", "a format", "text, json or csv", "text"},
//               format)->check(oneOf(...));    // the returned CLI::Option takes checks
//   options.exclude(findOption, censusOption, "--find and --census do not go together");
//   try {
//     keys = options.parse(argc, argv, rules);   // rules: what to do with stray words
//   } catch (const UsageError& e) {
//     return usageError("orvane-roll", e.what(), synopsis);
//   }
//   if (options.helpAsked()) return printToStdout("orvane-roll", synopsis + options.help());
//   if (options.versionAsked()) return printToStdout("orvane-roll", versionLine("orvane-roll"));
//
// The description's help may not end with ')': --help puts the range and default there, and a
// set refuses such a description when it is registered (std::logic_error).
//
// Then add the option to the program's manual page (doc/man/*.6.in: a .TP paragraph that holds
// the option's range and default as --help shows them) and to the program's table in the README
// (option | value / range | default | meaning); the docs test names whatever is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvane/cli/command_line.h"

namespace orvane {

// One option as a user reads it.
struct OptionText {
  std::string names;       // as CLI11 spells them, the short name first: "-j,--jobs"
  std::string help;        // what it does: a phrase, no full stop
  std::string value = {};  // its value's name in --help ("N", "KEY"); empty for a flag
  // What a missing value is, after "needs": "--key needs a key"; empty for "a value".
  // number() and key() fill it in.
  std::string needs = {};
  // The values it takes, beyond what its value's name says: "1 to 1024", "text, json or csv".
  // Neither ';' nor parentheses: --help puts it in "(RANGE; default: DEFAULT)".
  std::string range = {};
  std::string byDefault = {};  // what it is when not given: "every core"; empty for none
};

// "(1 to 1024; default: every core)", "(1 to 5)", "(default: 0)", or "" for neither: how --help,
// the manual pages and the README's tables show an option's range and default.
std::string rangeAndDefault(const OptionText& text);

class OptionSet {
 public:
  // `program` names the program in --version ("orvane-roll 1.2.0"); -h/--help and --version
  // are registered here.
  explicit OptionSet(std::string program);
  ~OptionSet();
  OptionSet(const OptionSet&) = delete;  // the App writes into this object
  OptionSet& operator=(const OptionSet&) = delete;

  CLI::App& app() { return *app_; }
  const std::string& program() const { return program_; }

  // Options registered after this are listed under `heading` in --help ("" for none).
  void section(std::string heading);

  // An option from its description. Given twice, the last value wins (options that exclude each
  // other say so with ->excludes). The returned option takes checks, transforms and excludes.
  // Made in options.cpp for text and the integer types (the values options take).
  template <class T>
  CLI::Option* add(const OptionText& text, T& into);
  // Repeatable: every value is kept, in order.
  template <class T>
  CLI::Option* addList(const OptionText& text, std::vector<T>& into);
  CLI::Option* flag(const OptionText& text, bool& into);
  // A whole number from lo to hi, with a leading '+' allowed; the range, the check and the
  // missing value's sentence all come from lo and hi (text.range is filled in when empty).
  template <class T>
  CLI::Option* number(OptionText text, T& into, uint64_t lo, uint64_t hi);
  // A key, read by keyText(): "--key needs a key".
  CLI::Option* key(OptionText text, int32_t& into);
  CLI::Option* keyList(OptionText text, std::vector<int32_t>& into);

  // `a` and `b` may not be given together; `message` says so in place of CLI11's words.
  void exclude(CLI::Option* a, CLI::Option* b, std::string message);
  // `a` is taken only with `b`; `message` says so when `a` comes alone.
  void require(CLI::Option* a, CLI::Option* b, std::string message);

  // parse() from command_line.h with this set's missing-value sentences and the sentences of
  // exclude() and require().
  std::vector<std::string> parse(int argc, const char* const* argv, ParseRules rules = {});

  // What a program asks of an option it registered, so that it needs no CLI11 header for it:
  // whether it was given, its long name ("--find"), and whether it answers to `arg` ("--tag",
  // "-t").
  static bool given(const CLI::Option* option);
  static std::string nameOf(const CLI::Option* option);
  static bool answersTo(const CLI::Option* option, const std::string& arg);

  bool helpAsked() const { return help_; }
  bool versionAsked() const { return version_; }

  // The options' part of --help, made from the descriptions: each option under its section,
  // its names and value, then what it does and rangeAndDefault(). An option added to app()
  // without a description is listed with CLI11's description, so it is not lost from --help.
  std::string help() const;

  struct Described {
    OptionText text;
    std::string section;
    const CLI::Option* option;
  };
  const std::vector<Described>& described() const { return described_; }

 private:
  CLI::Option* registered(const OptionText& text, CLI::Option* option, bool keepAll = false);

  std::string program_;
  std::unique_ptr<CLI::App> app_;
  std::string section_;
  std::vector<Described> described_;
  std::vector<PairMessage> pairs_;
  bool help_ = false;
  bool version_ = false;
};

// "orvane-roll 1.2.0\n": every program's answer to --version.
std::string versionLine(const std::string& program);

// Prints "PROGRAM: MESSAGE" and then `synopsis` (when not empty) on stderr, each on its line;
// returns kBadUsage. Every usage error of every program goes through here.
int usageError(const std::string& program, const std::string& message,
               const std::string& synopsis = "");

// The usage line of the form a command line was written in, to show under its usage error.
// `usage` is a program's synopsis as --help opens it: "usage: PROGRAM ..." and then one indented
// line per further form, each after the first naming the option that makes it that form
// ("       orvane-roll --sector KEY ..."). Returns the last form whose option is among the
// arguments before "--" (as "usage: orvane-roll --sector KEY ..."), else the first line.
std::string usageLineFor(const std::string& usage, int argc, const char* const* argv);

// Writes --help's or --version's text to standard output. When it cannot be written (stdout
// closed or full) says so on stderr under the program's name and returns kFailed; else kDone.
int printToStdout(const std::string& program, const std::string& text);

// The worker threads a scan uses when not told: one per core, at least one.
int defaultJobs();

}  // namespace orvane
