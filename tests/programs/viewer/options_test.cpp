// The viewer's command line.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Puts a program name in front as argv[0], so each test lists only its arguments. args.data()
// points into this local vector, which lives until parseOptions returns.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "orvane");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

// With no arguments, fullscreen and key stay unset rather than taking a value, vsync is on, and
// neither help nor version is asked for.
TEST(Options, NoneMeansAskAndUseTheClock) {
  ParsedOptions parsed = parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->fullscreen.has_value());
  EXPECT_FALSE(parsed.options->key.has_value());
  EXPECT_TRUE(parsed.options->vsync);
  EXPECT_FALSE(parsed.options->help);
  EXPECT_FALSE(parsed.options->version);
}

TEST(Options, GoodCommandLines) {
  // The key accepts both ends of the int32 range exactly: -2147483648 is INT32_MIN.
  ParsedOptions all = parse({"--windowed", "--no-vsync", "--key", "-2147483648"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(false, all.options->fullscreen.value());
  EXPECT_FALSE(all.options->vsync);
  EXPECT_EQ(INT32_MIN, all.options->key.value());

  // An explicit + sign is allowed, and 2147483647 is INT32_MAX. Repeating --fullscreen is
  // accepted; only --windowed together with --fullscreen conflicts, as the bad cases below show.
  ParsedOptions full = parse({"--key", "+2147483647", "--fullscreen", "--fullscreen"});
  ASSERT_TRUE(full.options) << full.error;
  EXPECT_EQ(true, full.options->fullscreen.value());
  EXPECT_EQ(INT32_MAX, full.options->key.value());

  // The last --catalogue wins, and a file name with a space in it stays one argument.
  ParsedOptions catalogue = parse({"--catalogue", "a.sqlite3", "--catalogue", "campaign 2.sqlite3"});
  ASSERT_TRUE(catalogue.options) << catalogue.error;
  EXPECT_EQ("campaign 2.sqlite3", catalogue.options->catalogueFile);
  // An absent --catalogue leaves an empty string, not a path.
  EXPECT_EQ("", parse({}).options->catalogueFile) << "not given: $ORVANE_CATALOGUE or the default";
  EXPECT_FALSE(parse({}).options->noCatalogue);
  ParsedOptions none = parse({"--no-catalogue"});
  ASSERT_TRUE(none.options) << none.error;
  EXPECT_TRUE(none.options->noCatalogue);
  // A catalogue and --no-catalogue together are refused with a sentence of their own.
  EXPECT_EQ("--catalogue and --no-catalogue do not go together",
            parse({"--catalogue", "a", "--no-catalogue"}).error);

  ParsedOptions help = parse({"--help"});
  ASSERT_TRUE(help.options);
  EXPECT_TRUE(help.options->help);

  ParsedOptions version = parse({"--version"});
  ASSERT_TRUE(version.options);
  EXPECT_TRUE(version.options->version);
  // programName() must be "orvane", and the usage text must mention --version.
  EXPECT_STREQ("orvane", programName());
  EXPECT_NE(std::string::npos, std::string(usageText()).find("--version"));
}

TEST(Options, BadCommandLinesNameTheArgument) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
  // Each bad case must leave options empty and name the offending argument in the error. Quoted
  // values show the exact text, so an empty key appears as ''. Keys fail for trailing characters,
  // a leading space, a lone sign, or one past either end of the int32 range. A missing value names
  // the option itself, unquoted.
  const Case cases[] = {
      {{"--key", "12x"}, "'12x'"},
      {{"--key", ""}, "''"},
      {{"--key", "2147483648"}, "'2147483648'"},
      {{"--key", "-2147483649"}, "'-2147483649'"},
      {{"--key", " 5"}, "' 5'"},
      {{"--key", "+"}, "'+'"},
      {{"--key"}, "--key"},
      {{"--catalogue"}, "--catalogue"},
      {{"--full"}, "'--full'"},
      {{"42"}, "'42'"},
      {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen"},
  };
  for (const Case& c : cases) {
    ParsedOptions parsed = parse(c.args);
    SCOPED_TRACE(parsed.error);
    EXPECT_FALSE(parsed.options);
    EXPECT_NE(std::string::npos, parsed.error.find(c.named));
  }
  // The sentences every program shares.
  EXPECT_EQ("--key 'x' is not a key; a key is a whole number from -2147483648 to 2147483647",
            parse({"--key", "x"}).error);
  EXPECT_EQ("unknown option '--full'; see --help", parse({"--full"}).error);
  EXPECT_EQ(
      "unexpected argument '42'; give the key as --key KEY (orvane-roll KEY ... replays "
      "several keys)",
      parse({"42"}).error);
  EXPECT_EQ("--key needs a key", parse({"--key"}).error);
  // A following argument that starts with -- counts as a missing key, not as the key's text.
  EXPECT_EQ("--key needs a key", parse({"--key", "--windowed"}).error);
  // The last --key wins; -h is --help; after -- nothing is an option.
  EXPECT_EQ(7, parse({"--key", "5", "--key", "+7"}).options->key.value());
  EXPECT_TRUE(parse({"-h"}).options->help);
  // After --, "--windowed" is an ordinary argument and fails as an unexpected one.
  EXPECT_EQ(
      "unexpected argument '--windowed'; give the key as --key KEY (orvane-roll KEY ... "
      "replays several keys)",
      parse({"--", "--windowed"}).error);
}

// The filters are orvane-roll's: the same options, defaults and messages, among the viewer's own.
TEST(Options, FiltersAsOrvaneRollTakesThem) {
  // A display option alone sets no filter, so filter.any() is false.
  ParsedOptions none = parse({"--windowed"});
  ASSERT_TRUE(none.options) << none.error;
  EXPECT_FALSE(none.options->filter.any());

  // Filters mix with --key and --windowed in any order. --class takes the = form and lower case,
  // which is stored upper case as "GK", and --stellar-type takes a comma-separated list.
  ParsedOptions some = parse({"--key", "0", "--earthlike", "--windowed", "--class=gk",
                              "--min-slots", "3", "--stellar-type", "4,5"});
  ASSERT_TRUE(some.options) << some.error;
  const Filter& f = some.options->filter;
  EXPECT_TRUE(f.any());
  EXPECT_EQ(0, some.options->key.value());
  EXPECT_EQ(false, some.options->fullscreen.value());
  EXPECT_EQ("GK", f.classes);
  EXPECT_EQ(3, f.minSlots);
  EXPECT_EQ((std::vector<int32_t>{4, 5}), f.stellarTypes);
  // --earthlike is a world condition, so it also turns on world counting with minWorlds set to 1.
  EXPECT_EQ(kEarthlike, f.traits);
  EXPECT_TRUE(f.countWorlds);
  EXPECT_EQ(1, f.minWorlds) << "one world by default once a world condition is given";

  // An explicit --min-worlds overrides that default of 1, and --type rock maps to RockPlanet.
  ParsedOptions worlds = parse({"--sentient", "--min-worlds", "2", "--type", "rock"});
  ASSERT_TRUE(worlds.options) << worlds.error;
  EXPECT_EQ(2, worlds.options->filter.minWorlds);
  EXPECT_EQ(RockPlanet, worlds.options->filter.type);
  EXPECT_EQ(kSentient, worlds.options->filter.traits);

  struct Case {
    std::vector<const char*> args;
    const char* expected;
  };
  // These errors are compared whole, not just searched for the argument. An unknown option after a
  // valid filter still fails the whole command line.
  const Case bad[] = {
      {{"--class", "GQ"}, "--class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP"},
      {{"--min-worlds", "2000"}, "--min-worlds '2000' is out of range (0 to 1000)"},
      {{"--type", "moon"}, "unknown --type 'moon'; it is rock, gas, asteroid or empty"},
      {{"--earthlike", "--bogus"}, "unknown option '--bogus'; see --help"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.expected);
    ParsedOptions parsed = parse(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(c.expected, parsed.error);
  }
}

TEST(Options, ASectorAndItsSize) {
  // --sector alone gives 8 columns by 10 rows starting at the given key, and sets no key.
  ParsedOptions plain = parse({"--sector", "1765500000"});
  ASSERT_TRUE(plain.options) << plain.error;
  ASSERT_TRUE(plain.options->sector);
  EXPECT_EQ(1765500000, plain.options->sector->first());
  EXPECT_EQ(8, plain.options->sector->size().columns);
  EXPECT_EQ(10, plain.options->sector->size().rows);
  EXPECT_FALSE(plain.options->key);

  // --size may come before --sector, and --life counts as a filter.
  ParsedOptions sized = parse({"--size", "3x99", "--sector", "-5", "--life"});
  ASSERT_TRUE(sized.options) << sized.error;
  EXPECT_EQ(3, sized.options->sector->size().columns);
  EXPECT_EQ(99, sized.options->sector->size().rows);
  EXPECT_TRUE(sized.options->filter.any());

  // Columns and rows each run from 1 to 99, --size needs --sector, and --sector excludes --key. A
  // sector must also fit below INT32_MAX: 8x10 needs 80 keys, but from 2147483647 only that one
  // key is left.
  const struct {
    std::vector<const char*> args;
    const char* error;
  } bad[] = {
      {{"--sector", "0", "--size", "8x100"},
       "--size '8x100' is not a sector size; a size is CxR, from 1 to 99 columns and 1 to 99 "
       "rows (8x10, say)"},
      {{"--size", "2x2"}, "--size is for --sector"},
      {{"--sector", "5", "--key", "5"},
       "--key and --sector do not go together; a sector starts on its first key"},
      {{"--sector", "2147483647"},
       "a sector of 8x10 hexes from key 2147483647 runs past the last key, 2147483647; 80 keys "
       "are needed and 1 is left"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.error);
    const ParsedOptions parsed = parse(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(c.error, parsed.error);
  }
}

}  // namespace
}  // namespace orvane
