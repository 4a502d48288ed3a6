// The shared command line: the key sentence, our words for CLI11's failures, the rules between
// options, the filters and the format as options, and the signal catcher.
#include <gtest/gtest.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvane/cli/catalogue_options.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/options.h"
#include "orvane/cli/printer.h"
#include "orvane/cli/signals.h"

namespace {

using namespace orvane;

// The tail of every sentence that refuses a key: the full range of a 32-bit signed integer,
// spelled out so the user sees both ends.
const std::string kKeyRange = "a key is a whole number from -2147483648 to 2147483647";

// Parses `args` (without the program's name) into `app`; returns the usage error, or "" when
// the command line was accepted.
std::string parseError(CLI::App& app, std::vector<std::string> args,
                       const std::vector<PairMessage>& pairs = {},
                       std::vector<std::string>* left = nullptr) {
  // Goes first because parse takes argc and argv as main receives them, with the program's name at
  // index 0, so the test's own arguments start at index 1.
  args.insert(args.begin(), "prog");
  std::vector<const char*> argv;
  // The pointers come from the strings in args, which is not changed again and outlives the parse
  // call, so each pointer stays valid while it is read.
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    // parse returns the arguments that no option took, in order; pairs gives, for two option
    // names, the sentence to use when CLI11 refuses that pair together.
    std::vector<std::string> rest = parse(app, static_cast<int>(argv.size()), argv.data(), pairs);
    // Written only when the parse succeeds, so after a UsageError the caller's vector keeps
    // whatever it held before.
    if (left != nullptr) *left = rest;
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

// The same for an OptionSet, with its missing-value sentences.
std::string parseError(OptionSet& set, std::vector<std::string> args, ParseRules rules = {},
                       std::vector<std::string>* left = nullptr) {
  args.insert(args.begin(), "prog");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    // Unlike the overload above, the rules come from ParseRules, such as whether stray arguments
    // are allowed and the hint that follows a refusal.
    std::vector<std::string> rest = set.parse(static_cast<int>(argv.size()), argv.data(), rules);
    if (left != nullptr) *left = rest;
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

TEST(CliKey, ReadsWholeDecimalKeysAndNamesAnythingElseInOneSentence) {
  struct Good {
    int32_t expected;
    const char* text;
  };
  // Each case is a string readKey must take: "+5" keeps its sign, and "010" is read as decimal
  // ten, not octal eight.
  for (const Good& c : std::vector<Good>{{0, "0"},
                                         {-2147483647 - 1, "-2147483648"},
                                         {2147483647, "2147483647"},
                                         {5, "+5"},
                                         {10, "010"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, readKey("--key", c.text));
  }
  // Values one past each end of the range, an exponent, a trailing space, hex, a lone sign and the
  // empty string must all be refused.
  for (const std::string bad : {"x", "", "2147483648", "-2147483649", "1e3", "5 ", "0x10", "-"}) {
    SCOPED_TRACE(bad);
    // notAKey builds the sentence without any option name, so the two checks below can compare
    // against it.
    EXPECT_EQ("'" + bad + "' is not a key; " + kKeyRange, notAKey(bad));
    try {
      readKey("--from", bad);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      // Given an option name, readKey prefixes it and a space to the same sentence: "--from 'x' is
      // not a key; ...".
      EXPECT_EQ("--from " + notAKey(bad), e.what());
    }
    try {
      readKey("", bad);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      // With an empty option name there is no prefix at all, not even a leading space.
      EXPECT_EQ(notAKey(bad), e.what());
    }
  }
  // The literal is split so that \0 is not read as the octal escape \01; the three bytes are '5',
  // NUL, '1'. A reader that stopped at the NUL would see "5", so the refusal shows that every byte
  // counts.
  EXPECT_THROW(readKey("", std::string("5\0"
                                       "1",
                                       3)),
               UsageError);
}

TEST(CliParse, SpeaksOurWordsForEveryFailure) {
  struct Case {
    const char* expected;  // "" for accepted
    std::vector<std::string> args;
  };
  // Only the first case is accepted; each other case has one wrong thing and the exact sentence
  // the user must read.
  const Case cases[] = {
      {"", {"--key", "-5", "-j", "3", "--format", "csv"}},
      {"--key 'x' is not a key; a key is a whole number from -2147483648 to 2147483647",
       {"--key", "x"}},
      {"--jobs '0' is out of range (1 to 1024)", {"-j", "0"}},
      {"--jobs '1025' is out of range (1 to 1024)", {"-j", "1025"}},
      {"--jobs '99999999999999999999999' is not a whole number from 1 to 1024",
       {"-j", "99999999999999999999999"}},
      {"--jobs '+-3' is not a whole number from 1 to 1024", {"-j", "+-3"}},
      {"--jobs 'many' is not a whole number from 1 to 1024", {"--jobs", "many"}},
      {"unknown --format 'xml'; it is text or csv", {"--format", "xml"}},
      {"unknown option '--frobnicate'; see --help", {"--frobnicate"}},
      {"unknown option '-x'; see --help", {"-x"}},
      {"--all and --key do not go together", {"--all", "--key", "1"}},
      {"--all and --key do not go together", {"--key", "1", "--all"}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // A fresh app and fresh variables for each case, so a value stored by one case cannot make the
    // next one pass.
    CLI::App app;
    int32_t key = 0;
    int jobs = 1;
    std::string format = "text";
    bool all = false;
    // The returned option is kept so that --all can name it in excludes below.
    CLI::Option* keyOption = addKeyOption(app, "--key", key);
    // Two sentences come out of this check: a number that reads but falls outside 1..1024 is "out
    // of range", while a 23-digit number or "+-3" is "not a whole number".
    app.add_option("-j,--jobs", jobs)->transform(wholeNumber(1, 1024));
    // The second argument is the wording for the allowed values, used after "it is" in the
    // refusal.
    app.add_option("--format", format)->check(oneOf({"text", "csv"}, "text or csv"));
    // CLI11 enforces the exclusion; the pair passed to parseError replaces its wording, and both
    // orders of the two options must yield the same sentence.
    app.add_flag("--all", all)->excludes(keyOption);
    EXPECT_EQ(c.expected,
              parseError(app, c.args, {{"--all", "--key", "--all and --key do not go together"}}));
    // Values are checked only for the accepted case, since a refused parse may have stored some of
    // them already.
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(-5, key);
      EXPECT_EQ(3, jobs);
      EXPECT_EQ("csv", format);
    }
  }
}

// What a user types that CLI11 would answer in its own words, or refuse outright.
TEST(CliParse, RepeatedMissingAndAfterTheEndOfOptions) {
  struct Case {
    const char* expected;  // "" for accepted
    std::vector<std::string> args;
    int jobs;                       // when accepted
    std::vector<std::string> left;  // when accepted
  };
  // Every case uses the same four options, so the expected sentence depends only on what is typed.
  const Case cases[] = {
      // The last value wins, as in GNU and git programs; each value is still checked.
      {"", {"-j", "2", "--jobs", "5"}, 5, {}},
      {"", {"--jobs=7", "-j", "+3"}, 3, {}},
      {"--jobs '0' is out of range (1 to 1024)", {"-j", "0", "-j", "3"}, 0, {}},
      // A missing value is named, last or followed by another option.
      {"--jobs needs a whole number from 1 to 1024", {"-j"}, 0, {}},
      {"--jobs needs a whole number from 1 to 1024", {"--jobs", "--flag"}, 0, {}},
      {"--key needs a key", {"--key"}, 0, {}},
      {"--key needs a key", {"--key", "--", "5"}, 0, {}},
      {"--name needs a value", {"--name"}, 0, {}},
      // After --, everything is an argument as it is.
      {"", {"-j", "4", "--", "-5", "--flag", "--"}, 4, {"-5", "--flag", "--"}},
      {"", {"5", "--", "6"}, 1, {"5", "6"}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    OptionSet set("prog");
    int jobs = 1;
    int32_t key = 0;
    bool flag = false;
    std::string name;
    // number registers the option with its range; the same range appears in its refusal sentences
    // and in its "needs" sentence when the value is missing.
    set.number({"-j,--jobs", "worker threads"}, jobs, 1, 1024);
    set.key({"--key", "a key"}, key);
    set.flag({"--flag", "a flag"}, flag);
    // A plain option with a NAME placeholder has no type of its own, so a missing value reads
    // "needs a value".
    set.add({"--name", "a name", "NAME"}, name);
    std::vector<std::string> left;
    EXPECT_EQ(c.expected, parseError(set, c.args, {}, &left));
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(c.jobs, jobs);
      EXPECT_EQ(c.left, left);
      // In every accepted case --flag appears only after "--" or not at all, so it must stay
      // false; an argument after "--" is never an option.
      EXPECT_FALSE(flag);
    }
  }
}

TEST(CliParse, StrayArgumentsAreUnexpectedWhereNoneAreTaken) {
  ParseRules rules;
  // With positionals refused, the first argument no option takes is named, followed by the hint.
  rules.positionalsAllowed = false;
  rules.strayHint = "give each key its own --key";
  // In each command line '6' is the first argument no option takes; in the last, '7' is never
  // reported because the first stray already fails the parse.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--key", "5", "6"}, {"6"}, {"--", "6"}, {"--key", "5", "--", "6", "7"}}) {
    OptionSet set("prog");
    int32_t key = 0;
    set.key({"--key", "a key"}, key);
    EXPECT_EQ("unexpected argument '6'; give each key its own --key", parseError(set, args, rules));
  }
  // An option no one takes is still an unknown option, before any stray argument.
  OptionSet set("prog");
  // Although '6' comes first, the unknown option is the one reported.
  EXPECT_EQ("unknown option '--x'; see --help", parseError(set, {"6", "--x"}, rules));
}

TEST(CliParse, LeavesKeysInOrderIncludingNegativeOnes) {
  CLI::App app;
  bool flag = false;
  app.add_flag("--flag", flag);
  std::vector<std::string> left;
  // "-7" looks like a short option, yet it is left as an argument because it reads as a negative
  // number, and the order of the leftovers is kept.
  EXPECT_EQ("", parseError(app, {"5", "-7", "--flag", "x"}, {}, &left));
  EXPECT_EQ((std::vector<std::string>{"5", "-7", "x"}), left);
  EXPECT_TRUE(flag);
}

TEST(CliFilterOptions, BuildTheFilterTheOptionsDescribe) {
  OptionSet app("prog");
  FilterOptions filters(app, "Filters:");
  // "gK" is stored upper-cased as "GK", and "4,5" becomes a list of two types.
  EXPECT_EQ("", parseError(app, {"--class", "gK", "--stellar-type", "4,5", "--min-slots", "3",
                                 "--type", "rock", "--earthlike", "--life", "--min-worlds", "2"}));
  const orvane::Filter f = filters.filter();
  EXPECT_EQ("GK", f.classes);
  EXPECT_EQ((std::vector<int32_t>{4, 5}), f.stellarTypes);
  EXPECT_EQ(3, f.minSlots);
  EXPECT_EQ(orvane::RockPlanet, f.type);
  // Traits are bit flags, so --earthlike and --life together give their bitwise OR.
  EXPECT_EQ(orvane::kEarthlike | orvane::kLife, f.traits);
  // Giving --min-worlds turns on world counting as well as setting the minimum.
  EXPECT_TRUE(f.countWorlds);
  EXPECT_EQ(2, f.minWorlds);
  // given() does not follow the order typed: --life comes before --earthlike here, though the
  // command line has them the other way round.
  EXPECT_EQ((std::vector<std::string>{"--class", "--stellar-type", "--min-slots", "--type",
                                      "--life", "--earthlike", "--min-worlds"}),
            filters.given());

  OptionSet none("prog");
  FilterOptions nothing(none, "Filters:");
  EXPECT_EQ("", parseError(none, {}));
  // With no option given, the filter reports that it asks for nothing.
  EXPECT_FALSE(nothing.filter().any());
  EXPECT_TRUE(nothing.given().empty());

  // A world condition alone asks for at least one world.
  OptionSet oxygen("prog");
  FilterOptions withOxygen(oxygen, "Filters:");
  EXPECT_EQ("", parseError(oxygen, {"--oxygen"}));
  EXPECT_TRUE(withOxygen.filter().countWorlds);
  // --oxygen alone sets counting on with a minimum of one world, though no --min-worlds was typed.
  EXPECT_EQ(1, withOxygen.filter().minWorlds);
}

TEST(CliFilterOptions, RefuseBadValuesWithTheirOwnWords) {
  struct Case {
    const char* expected;
    std::vector<std::string> args;
  };
  // Items of --stellar-type are numbered from 1, and an empty one is named by position: "4," has
  // an empty item 2 and ",4" an empty item 1. "-1" for --min-slots is "not a whole number" while
  // "1001" is "out of range".
  const Case cases[] = {
      {"--class '' names no class; give letters of OBFGKMNCP", {"--class", ""}},
      {"--class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP", {"--class", "GQ"}},
      {"--stellar-type '6' is out of range (1 to 5)", {"--stellar-type", "4,6"}},
      {"--stellar-type 'x' is not a whole number from 1 to 5", {"--stellar-type", "x,4"}},
      {"--stellar-type '4,,5': item 2 is empty; give types from 1 to 5 separated by commas, "
       "e.g. 4,5",
       {"--stellar-type", "4,,5"}},
      {"--stellar-type ',4': item 1 is empty; give types from 1 to 5 separated by commas, e.g. "
       "4,5",
       {"--stellar-type", ",4"}},
      {"--stellar-type '4,': item 2 is empty; give types from 1 to 5 separated by commas, e.g. "
       "4,5",
       {"--stellar-type", "4,"}},
      {"--min-slots '-1' is not a whole number from 0 to 1000", {"--min-slots", "-1"}},
      {"--min-worlds '1001' is out of range (0 to 1000)", {"--min-worlds", "1001"}},
      {"--min-worlds needs a whole number from 0 to 1000", {"--min-worlds"}},
      {"--class needs star classes, e.g. GK", {"--class", "--life"}},
      {"unknown --type 'moon'; it is rock, gas, asteroid or empty", {"--type", "moon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    OptionSet app("prog");
    // FilterOptions registers all its options on the set it is given, so parsing the set fills the
    // filter.
    FilterOptions filters(app, "Filters:");
    EXPECT_EQ(c.expected, parseError(app, c.args));
  }
}

// --help is made from the descriptions: every option once, under its section, with its range
// and default in the one form the manual pages and the README repeat.
TEST(CliOptionSet, HelpComesFromTheDescriptions) {
  // The fifth field is the range text and the sixth the default; either one alone gives its part
  // in parentheses, and neither gives an empty string.
  EXPECT_EQ("(1 to 8; default: two)", rangeAndDefault({"-n", "", "N", "", "1 to 8", "two"}));
  EXPECT_EQ("(1 to 8)", rangeAndDefault({"-n", "", "N", "", "1 to 8"}));
  EXPECT_EQ("(default: two)", rangeAndDefault({"-n", "", "N", "", "", "two"}));
  EXPECT_EQ("", rangeAndDefault({"--flag", "a flag"}));

  OptionSet set("prog");
  int jobs = 1;
  bool find = false;
  std::string extra;
  set.section("Scanning:");
  set.number({"-j,--jobs", "worker threads", "", "", "", "every core"}, jobs, 1, 1024);
  set.flag({"--find",
            "print each system that passes the filters, key first, in key order, with words "
            "enough to need a second line"},
           find);
  // An option added straight to the underlying CLI11 app still appears in the help, with no
  // section, after a blank line and with TEXT as its placeholder.
  set.app().add_option("--undescribed", extra, "added past the set");
  // Descriptions start in one column, set by the longest name, "--undescribed TEXT"; a long
  // description wraps onto a line indented to that column. -h and --version come before any
  // section.
  EXPECT_EQ(
      "  -h, --help          print this help and exit\n"
      "  --version           print the program's name and version and exit\n"
      "\n"
      "Scanning:\n"
      "  -j, --jobs N        worker threads (1 to 1024; default: every core)\n"
      "  --find              print each system that passes the filters, key first, in key order, "
      "with\n"
      "                      words enough to need a second line\n"
      "\n"
      "  --undescribed TEXT  added past the set\n",
      set.help());
  // ORVANE_VERSION is joined to the literals around it, so it must expand to a string literal.
  EXPECT_EQ("prog " ORVANE_VERSION "\n", versionLine("prog"));
  EXPECT_GE(defaultJobs(), 1);
}

// A rule between two options is said where the options are registered, and its sentence is
// what the user reads whichever of the two comes first; a pair that keeps the rule is accepted.
TEST(CliOptionSet, ExcludesAndRequiresSayTheirOwnSentence) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--find", "--census"}, "--find and --census do not go together"},
      {{"--census", "--find"}, "--find and --census do not go together"},
      {{"--limit", "3"}, "--limit is for --find"},
      {{"--limit", "3", "--census"}, "--limit is for --find"},
      {{"--find", "--limit", "3"}, ""},
      {{"--census"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    OptionSet set("prog");
    bool find = false, census = false;
    int limit = 0;
    // flag and number return the registered CLI11 option, which is what exclude and require take.
    CLI::Option* findOption = set.flag({"--find", "search"}, find);
    CLI::Option* censusOption = set.flag({"--census", "count"}, census);
    CLI::Option* limitOption = set.number({"--limit", "at most M"}, limit, 1, 10);
    // The sentence is the same whichever of the two options is typed first, as the first two cases
    // show.
    set.exclude(findOption, censusOption, "--find and --census do not go together");
    // --limit without --find fails even when --census is also given; --census alone, without
    // --limit, is accepted.
    set.require(limitOption, findOption, "--limit is for --find");
    EXPECT_EQ(c.error, parseError(set, c.args));
  }
}

// The catalogue's options are one group: in whatever order a program adds them, the same command
// lines are refused with the same sentences, and the values read are the group's.
TEST(CliCatalogueOptions, RefuseTheSameCommandLinesWhateverOrderTheyWereAddedIn) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
    const char* file;
    bool leftOut;
    bool notes;
  };
  const char* const kBoth = "--catalogue and --no-catalogue do not go together";
  const char* const kNotes = "--notes and --no-catalogue do not go together";
  const Case cases[] = {
      {{}, "", "", false, false},
      {{"--catalogue", "c.db", "--notes"}, "", "c.db", false, true},
      {{"--no-catalogue"}, "", "", true, false},
      {{"--catalogue", "c.db", "--no-catalogue"}, kBoth, "", false, false},
      {{"--no-catalogue", "--catalogue", "c.db"}, kBoth, "", false, false},
      {{"--notes", "--no-catalogue"}, kNotes, "", false, false},
      {{"--catalogue", ""}, "--catalogue needs a file name", "", false, false},
  };
  // The same cases run twice, with --no-catalogue added before and after --catalogue, and must
  // give the same results.
  for (const bool leaveOutFirst : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.args) +
                   (leaveOutFirst ? " --no-catalogue first" : ""));
      OptionSet set("prog");
      CatalogueOptions catalogue(set);
      if (leaveOutFirst) catalogue.addNoCatalogue("leave the catalogue out");
      catalogue.addCatalogue("the catalogue to use");
      if (!leaveOutFirst) catalogue.addNoCatalogue("leave the catalogue out");
      catalogue.addNotes("its notes too");
      std::string error = parseError(set, c.args);
      // problem() is asked only when the parse succeeds, so a refusal may come from either step
      // and the test takes the first sentence produced.
      if (error.empty()) error = catalogue.problem();
      EXPECT_EQ(c.error, error);
      // The file, leftOut and notes values are checked only for accepted command lines.
      if (!error.empty()) continue;
      EXPECT_EQ(c.file, catalogue.file());
      EXPECT_EQ(c.leftOut, catalogue.leftOut());
      EXPECT_EQ(c.notes, catalogue.notes());
    }
  }
}

// -f takes the formats a command writes, by name, the first when it is not given; any other
// name is refused with the list of those it takes.
TEST(CliFormatOption, TakesItsFormatsByName) {
  struct Case {
    std::vector<std::string> args;
    Format format;
    const char* error;
  };
  const Case cases[] = {
      {{}, Format::Text, ""},
      {{"-f", "json"}, Format::Json, ""},
      {{"--format=text"}, Format::Text, ""},
      {{"-f", "csv"}, Format::Text, "unknown --format 'csv'; it is text or json"},
      {{"-f", "JSON"}, Format::Text, "unknown --format 'JSON'; it is text or json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    OptionSet set("prog");
    // The formats are listed in order; the first one is used when -f is not given.
    const FormatOption format(set, "what to print", {Format::Text, Format::Json});
    EXPECT_EQ(c.error, parseError(set, c.args));
    // A case's error is empty exactly when the command line is accepted, and only then is the
    // format read.
    if (*c.error == '\0') {
      EXPECT_EQ(c.format, format.format());
    }
  }
  OptionSet every("prog");
  const FormatOption format(every, "what to print",
                            {Format::Json, Format::Text, Format::Csv, Format::Html});
  // The help lists the names in the order given, with "or" before the last, and names the first as
  // the default.
  EXPECT_NE(std::string::npos,
            every.help().find("what to print (json, text, csv or html; default: json)"))
      << every.help();
  EXPECT_EQ(Format::Json, format.format());
}

TEST(CliOptionSet, AUsageErrorShowsTheFormThatWasUsed) {
  const std::string usage =
      "usage: prog [KEY ...]\n"
      "       prog --find [FILTER ...] [--from KEY]\n"
      "       prog --sector KEY [--size CxR]\n";
  struct Case {
    std::vector<const char*> args;
    std::string line;
  } cases[] = {
      {{"prog"}, "usage: prog [KEY ...]"},
      {{"prog", "5", "--size", "3x3"}, "usage: prog [KEY ...]"},
      {{"prog", "--sector", "0", "--size", "100x1"}, "usage: prog --sector KEY [--size CxR]"},
      {{"prog", "--size=100x1", "--sector=0"}, "usage: prog --sector KEY [--size CxR]"},
      {{"prog", "--from", "x", "--find"}, "usage: prog --find [FILTER ...] [--from KEY]"},
      // After "--" every argument is a key, whatever it looks like.
      {{"prog", "--", "--find"}, "usage: prog [KEY ...]"},
  };
  for (const Case& c : cases) {
    // usageLineFor takes the whole usage text and the arguments, and picks the line whose form
    // they use: --sector or --find anywhere before "--" chooses its line, even after an invalid
    // --from value.
    EXPECT_EQ(c.line, usageLineFor(usage, static_cast<int>(c.args.size()), c.args.data()))
        << c.args.size();
  }
}

TEST(CliSignals, TheFirstSignalDecidesTheStatus) {
  // The catcher is a local, so it exists only for the duration of this test.
  SignalCatcher catcher;
  EXPECT_FALSE(SignalCatcher::caught());
  // When nothing has been caught, status returns the status it was given unchanged.
  EXPECT_EQ(kDone, SignalCatcher::status(kDone));
  // raise runs the handler before it returns, so the checks below see both signals already
  // delivered.
  raise(SIGTERM);
  raise(SIGINT);
  EXPECT_TRUE(SignalCatcher::caught());
  // SIGINT arrived second and does not replace the first signal caught.
  EXPECT_EQ(SIGTERM, SignalCatcher::signal());
  EXPECT_EQ(kTerminated, SignalCatcher::status(kDone));
}

// Running out of memory is one line and status 1, whether the main thread meets it or a thread
// that does not hand it over; other exceptions stay what they were.
TEST(OutOfMemory, IsOneLineAndFailureOnAnyThread) {
  // EXPECT_EXIT runs this in a child process; exit code 40 shows runWithinMemory returned the
  // callback's kDone unchanged and that kDone is 0, and "^$" shows nothing was written to stderr.
  EXPECT_EXIT(std::exit(runWithinMemory("orvane-x", [] { return kDone; }) + 40),
              ::testing::ExitedWithCode(40), "^$");
  // bad_alloc on the calling thread becomes the one stderr line and status kFailed instead of
  // propagating.
  EXPECT_EXIT(std::exit(runWithinMemory("orvane-x", []() -> int { throw std::bad_alloc(); })),
              ::testing::ExitedWithCode(kFailed), "^orvane-x: out of memory\n$");
  // An exception escaping a std::thread's function calls std::terminate; even then, for bad_alloc,
  // the process ends with the same line and kFailed.
  EXPECT_EXIT(runWithinMemory("orvane-x",
                              [] {
                                std::thread([] { throw std::bad_alloc(); }).join();
                                return kDone;
                              }),
              ::testing::ExitedWithCode(kFailed), "^orvane-x: out of memory\n$");
  // Any other exception on the calling thread passes out of runWithinMemory as it is.
  EXPECT_THROW(runWithinMemory("orvane-x", []() -> int { throw std::runtime_error("other"); }),
               std::runtime_error);
  // Any other exception escaping a thread goes through terminate as usual, so the child dies by
  // SIGABRT with no status chosen by runWithinMemory.
  EXPECT_EXIT(runWithinMemory("orvane-x",
                              [] {
                                std::thread([] { throw std::runtime_error("other"); }).join();
                                return kDone;
                              }),
              ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
