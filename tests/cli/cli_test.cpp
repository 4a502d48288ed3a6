// The shared command line: the key sentence, our words for CLI11's failures, the filters as
// options, and the signal catcher.
#include <gtest/gtest.h>
#include <signal.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/signals.h"

namespace {

using namespace orvane;

const std::string kKeyRange = "a key is a whole number from -2147483648 to 2147483647";

// Parses `args` (without the program's name) into `app`; returns the usage error, or "" when
// the command line was accepted.
std::string parseError(CLI::App& app, std::vector<std::string> args,
                       const std::vector<PairMessage>& pairs = {},
                       std::vector<std::string>* left = nullptr) {
  args.insert(args.begin(), "prog");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    std::vector<std::string> rest = parse(app, static_cast<int>(argv.size()), argv.data(), pairs);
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
  for (const Good& c : std::vector<Good>{{0, "0"},
                                         {-2147483647 - 1, "-2147483648"},
                                         {2147483647, "2147483647"},
                                         {5, "+5"},
                                         {10, "010"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, readKey("--key", c.text));
  }
  for (const std::string bad : {"x", "", "2147483648", "-2147483649", "1e3", "5 ", "0x10", "-"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ("'" + bad + "' is not a key; " + kKeyRange, notAKey(bad));
    try {
      readKey("--from", bad);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ("--from " + notAKey(bad), e.what());
    }
    try {
      readKey("", bad);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(notAKey(bad), e.what());
    }
  }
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
  const Case cases[] = {
      {"", {"--key", "-5", "-j", "3", "--format", "csv"}},
      {"--key 'x' is not a key; a key is a whole number from -2147483648 to 2147483647",
       {"--key", "x"}},
      {"--jobs '0' is not a whole number from 1 to 1024", {"-j", "0"}},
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
    CLI::App app;
    int32_t key = 0;
    int jobs = 1;
    std::string format = "text";
    bool all = false;
    CLI::Option* keyOption = addKeyOption(app, "--key", key);
    app.add_option("-j,--jobs", jobs)->transform(wholeNumber(1, 1024));
    app.add_option("--format", format)->check(oneOf({"text", "csv"}, "text or csv"));
    app.add_flag("--all", all)->excludes(keyOption);
    EXPECT_EQ(c.expected,
              parseError(app, c.args, {{"--all", "--key", "--all and --key do not go together"}}));
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(-5, key);
      EXPECT_EQ(3, jobs);
      EXPECT_EQ("csv", format);
    }
  }
}

TEST(CliParse, LeavesKeysInOrderIncludingNegativeOnes) {
  CLI::App app;
  bool flag = false;
  app.add_flag("--flag", flag);
  std::vector<std::string> left;
  EXPECT_EQ("", parseError(app, {"5", "-7", "--flag", "x"}, {}, &left));
  EXPECT_EQ((std::vector<std::string>{"5", "-7", "x"}), left);
  EXPECT_TRUE(flag);
}

TEST(CliFilterOptions, BuildTheFilterTheOptionsDescribe) {
  CLI::App app;
  FilterOptions filters(app);
  EXPECT_EQ("", parseError(app, {"--class", "gK", "--stellar-type", "4,5", "--min-slots", "3",
                                 "--type", "rock", "--earthlike", "--life", "--min-worlds", "2"}));
  const orvane::Filter f = filters.filter();
  EXPECT_EQ("GK", f.classes);
  EXPECT_EQ((std::vector<int32_t>{4, 5}), f.stellarTypes);
  EXPECT_EQ(3, f.minSlots);
  EXPECT_EQ(orvane::RockPlanet, f.type);
  EXPECT_EQ(orvane::kEarthlike | orvane::kLife, f.traits);
  EXPECT_TRUE(f.countWorlds);
  EXPECT_EQ(2, f.minWorlds);
  EXPECT_EQ((std::vector<std::string>{"--class", "--stellar-type", "--min-slots", "--type",
                                      "--life", "--earthlike", "--min-worlds"}),
            filters.given());

  CLI::App none;
  FilterOptions nothing(none);
  EXPECT_EQ("", parseError(none, {}));
  EXPECT_FALSE(nothing.filter().any());
  EXPECT_TRUE(nothing.given().empty());

  // A world condition alone asks for at least one world.
  CLI::App oxygen;
  FilterOptions withOxygen(oxygen);
  EXPECT_EQ("", parseError(oxygen, {"--oxygen"}));
  EXPECT_TRUE(withOxygen.filter().countWorlds);
  EXPECT_EQ(1, withOxygen.filter().minWorlds);
}

TEST(CliFilterOptions, RefuseBadValuesWithTheirOwnWords) {
  struct Case {
    const char* expected;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"--class '' names no class; give letters of OBFGKMNCP", {"--class", ""}},
      {"--class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP", {"--class", "GQ"}},
      {"--stellar-type '6' is not a whole number from 1 to 5", {"--stellar-type", "4,6"}},
      {"--stellar-type '1,,2' is not a whole number from 1 to 5", {"--stellar-type", "1,,2"}},
      {"--min-slots '-1' is not a whole number from 0 to 1000", {"--min-slots", "-1"}},
      {"--min-worlds '1001' is not a whole number from 0 to 1000", {"--min-worlds", "1001"}},
      {"unknown --type 'moon'; it is rock, gas, asteroid or empty", {"--type", "moon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CLI::App app;
    FilterOptions filters(app);
    EXPECT_EQ(c.expected, parseError(app, c.args));
  }
}

TEST(CliSignals, TheFirstSignalDecidesTheStatus) {
  SignalCatcher catcher;
  EXPECT_FALSE(SignalCatcher::caught());
  EXPECT_EQ(kDone, SignalCatcher::status(kDone));
  raise(SIGTERM);
  raise(SIGINT);
  EXPECT_TRUE(SignalCatcher::caught());
  EXPECT_EQ(SIGTERM, SignalCatcher::signal());
  EXPECT_EQ(kTerminated, SignalCatcher::status(kDone));
}

// Running out of memory is one line and status 1, whether the main thread meets it or a thread
// that does not hand it over; other exceptions stay what they were.
TEST(OutOfMemory, IsOneLineAndFailureOnAnyThread) {
  EXPECT_EXIT(std::exit(runWithinMemory("orvane-x", [] { return kDone; }) + 40),
              ::testing::ExitedWithCode(40), "^$");
  EXPECT_EXIT(std::exit(runWithinMemory("orvane-x", []() -> int { throw std::bad_alloc(); })),
              ::testing::ExitedWithCode(kFailed), "^orvane-x: out of memory\n$");
  EXPECT_EXIT(runWithinMemory("orvane-x",
                              [] {
                                std::thread([] { throw std::bad_alloc(); }).join();
                                return kDone;
                              }),
              ::testing::ExitedWithCode(kFailed), "^orvane-x: out of memory\n$");
  EXPECT_THROW(runWithinMemory("orvane-x", []() -> int { throw std::runtime_error("other"); }),
               std::runtime_error);
  EXPECT_EXIT(runWithinMemory("orvane-x",
                              [] {
                                std::thread([] { throw std::runtime_error("other"); }).join();
                                return kDone;
                              }),
              ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
