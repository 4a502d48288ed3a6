// The viewer's command line and where it looks for its images.
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "assets/data_dir.h"

namespace orvane {
namespace {

// parseOptions reads its arguments as a program's argv, so the program name goes in front as
// argument zero and the test's arguments follow it.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "orvane");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

// With no argument at all, neither the window mode nor a key is chosen, vsync is on, and neither
// help nor version is asked for.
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
  // --windowed sets fullscreen to false rather than leaving it unset, and the key takes the full
  // 32-bit range, here its lowest value with a minus sign.
  ParsedOptions all = parse({"--windowed", "--no-vsync", "--key", "-2147483648"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(false, all.options->fullscreen.value());
  EXPECT_FALSE(all.options->vsync);
  EXPECT_EQ(INT32_MIN, all.options->key.value());

  // A plus sign is accepted on the highest key, and giving --fullscreen twice is not an error.
  ParsedOptions full = parse({"--key", "+2147483647", "--fullscreen", "--fullscreen"});
  ASSERT_TRUE(full.options) << full.error;
  EXPECT_EQ(true, full.options->fullscreen.value());
  EXPECT_EQ(INT32_MAX, full.options->key.value());

  ParsedOptions help = parse({"--help"});
  ASSERT_TRUE(help.options);
  EXPECT_TRUE(help.options->help);

  ParsedOptions version = parse({"--version"});
  ASSERT_TRUE(version.options);
  EXPECT_TRUE(version.options->version);
  // The version text is the program name, the build's ORVANE_VERSION and a newline; the usage text
  // must list --version.
  EXPECT_EQ(std::string("orvane ") + ORVANE_VERSION + "\n", versionText());
  EXPECT_NE(std::string::npos, std::string(usageText()).find("--version"));
}

TEST(Options, BadCommandLinesNameTheArgument) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
  // Each case must fail, and its error must contain the argument it names: a value is quoted, even
  // an empty one, while a missing value names its option. The key is refused one past each end of
  // the 32-bit range, with a leading space, and as a sign alone. "--full" is refused rather than
  // taken as short for --fullscreen, a bare word is refused, and the two window modes together are
  // refused.
  const Case cases[] = {
      {{"--key", "12x"}, "'12x'"},
      {{"--key", ""}, "''"},
      {{"--key", "2147483648"}, "'2147483648'"},
      {{"--key", "-2147483649"}, "'-2147483649'"},
      {{"--key", " 5"}, "' 5'"},
      {{"--key", "+"}, "'+'"},
      {{"--key"}, "--key"},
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
}

// The filters are orvane-roll's: the same options, defaults and messages, among the viewer's own.
TEST(Options, FiltersAsOrvaneRollTakesThem) {
  // A viewer option alone sets no filter condition.
  ParsedOptions none = parse({"--windowed"});
  ASSERT_TRUE(none.options) << none.error;
  EXPECT_FALSE(none.options->filter.any());

  // Filter options mix with the viewer's own in any order. --class takes its value after '=' as
  // well as after a space, and is kept in upper case; --stellar-type takes a comma-separated list.
  ParsedOptions some = parse({"--key", "0", "--earthlike", "--windowed", "--class=gk",
                              "--min-slots", "3", "--stellar-type", "4,5"});
  ASSERT_TRUE(some.options) << some.error;
  const survey::Filter& f = some.options->filter;
  EXPECT_TRUE(f.any());
  EXPECT_EQ(0, some.options->key.value());
  EXPECT_EQ(false, some.options->fullscreen.value());
  EXPECT_EQ("GK", f.classes);
  EXPECT_EQ(3, f.minSlots);
  EXPECT_EQ((std::vector<int32_t>{4, 5}), f.stellarTypes);
  EXPECT_EQ(survey::kEarthlike, f.traits);
  EXPECT_TRUE(f.countWorlds);
  EXPECT_EQ(1, f.minWorlds) << "one world by default once a world condition is given";

  // An explicit --min-worlds replaces the default of one, and --type rock becomes RockPlanet.
  ParsedOptions worlds = parse({"--sentient", "--min-worlds", "2", "--type", "rock"});
  ASSERT_TRUE(worlds.options) << worlds.error;
  EXPECT_EQ(2, worlds.options->filter.minWorlds);
  EXPECT_EQ(RockPlanet, worlds.options->filter.type);
  EXPECT_EQ(survey::kSentient, worlds.options->filter.traits);

  struct Case {
    std::vector<const char*> args;
    const char* expected;
  };
  // These messages are compared whole, not searched for the argument, so any change to their
  // wording must be made here too.
  const Case bad[] = {
      {{"--class", "GQ"}, "--class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP"},
      {{"--min-worlds", "2000"}, "--min-worlds '2000' is not a whole number from 0 to 1000"},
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

// Each test gets its own folder under the temporary directory, named with the process id so that
// test processes running at once do not share it. "work" becomes the working directory and
// "bin/Data" sits beside a program in "bin".
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        std::filesystem::temp_directory_path() / ("orvane-data-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "work");
    std::filesystem::create_directories(root_ / "bin" / "Data");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_ / "work");
  }
  // The old working directory is restored before the tree is removed, so the process is never left
  // inside a deleted folder.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// With only bin/Data present, its full path is returned; once work/Data exists, the relative
// "Data" in the working directory is returned instead. The program folder is given here with a
// trailing slash.
TEST_F(DataDirTest, WorkingDirectoryFirstThenBesideTheProgram) {
  const std::string bin = (root_ / "bin").string() + "/";
  EXPECT_EQ((root_ / "bin" / "Data").string(), findDataDir(bin));

  std::filesystem::create_directories(root_ / "work" / "Data");
  EXPECT_EQ("Data", findDataDir(bin));
}

// Both the working folder and the program folder lead to a file named Data, so neither counts, and
// the result is the plain "Data" without it being found.
TEST_F(DataDirTest, NeitherFolderFallsBackToTheClassicPath) {
  // A file named Data is not a folder of images.
  std::ofstream(root_ / "work" / "Data") << "not a folder";
  EXPECT_EQ("Data", findDataDir((root_ / "work").string()));
  EXPECT_EQ("Data", findDataDir(""));
  EXPECT_FALSE(searchDataDir("").found);
}

// An installed layout: <prefix>/bin holds the program, <prefix>/share/orvane/Data the images.
TEST_F(DataDirTest, InstalledImagesComeAfterBothClassicFolders) {
  namespace fs = std::filesystem;
  const fs::path prefix = root_ / "prefix";
  const std::string bin = (prefix / "bin").string();
  const std::string beside = (prefix / "bin" / "Data").string();
  const std::string installed = (prefix / "share" / "orvane" / "Data").string();
  fs::create_directories(prefix / "bin");

  // When nothing exists, dir is still "Data", and `tried` holds every candidate in the order
  // searched: the working directory, then beside the program, then share/orvane/Data under the
  // program folder's parent. The message lists them in that same order.
  DataDirSearch none = searchDataDir(bin);
  EXPECT_FALSE(none.found);
  EXPECT_EQ("Data", none.dir);
  EXPECT_EQ((std::vector<std::string>{"Data", beside, installed}), none.tried);
  EXPECT_EQ("no images found: none of these folders exists: Data, " + beside + ", " + installed,
            describeMissingData(none));

  struct Case {
    const char* name;
    const char* create;  // relative to root_, created before the lookup (and kept)
    std::string expected;
  };
  // The folders are kept from one case to the next, so each case adds a folder that ranks above
  // those before it. The last entry in `tried` being the one found shows that the search stops at
  // the first folder that exists.
  const Case cases[] = {
      {"installed only", "prefix/share/orvane/Data", installed},
      {"beside the program wins over installed", "prefix/bin/Data", beside},
      {"working directory wins over both", "work/Data", "Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(root_ / c.create);
    DataDirSearch search = searchDataDir(bin);
    EXPECT_TRUE(search.found);
    EXPECT_EQ(c.expected, search.dir);
    EXPECT_EQ(c.expected, search.tried.back());
  }
  // Another layout's relation between the programs and the data folder.
  fs::create_directories(root_ / "opt" / "orvane-data");
  // The two folders that rank above the installed one are removed. The installed folder from the
  // cases above still exists, yet the relative path given as the second argument is returned: from
  // prefix/bin, "../../opt/orvane-data" leads to root_/opt/orvane-data, and it is returned without
  // its ".." parts.
  fs::remove_all(root_ / "work" / "Data");
  fs::remove_all(prefix / "bin" / "Data");
  EXPECT_EQ((root_ / "opt" / "orvane-data").string(),
            searchDataDir(bin, "../../opt/orvane-data").dir);
}

// A program started through a symlink (e.g. /usr/local/bin/orvane -> /opt/x/bin/orvane) looks
// beside its real file, where its prefix is.
TEST_F(DataDirTest, RealFolderOfASymlinkedProgram) {
  namespace fs = std::filesystem;
  fs::create_directories(root_ / "prefix" / "bin");
  fs::create_directories(root_ / "links");
  std::ofstream(root_ / "prefix" / "bin" / "orvane") << "program";
  fs::create_symlink(root_ / "prefix" / "bin" / "orvane", root_ / "links" / "orvane");
  fs::create_directory_symlink(root_ / "links", root_ / "more-links");

  const std::string real = fs::canonical(root_ / "prefix" / "bin").string();
  EXPECT_EQ(real, realDirectoryOf((root_ / "links" / "orvane").string()));
  EXPECT_EQ(real, realDirectoryOf((root_ / "more-links" / "orvane").string()));
  EXPECT_EQ("", realDirectoryOf((root_ / "links" / "missing").string()));
  // This test program's own folder, as the running viewer finds its own.
  EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), realExecutableDir());
}

}  // namespace
}  // namespace orvane
