// The viewer's command line and where it looks for its images.
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/data_dir.h"

namespace orvane {
namespace {

// Prepends the program name as argv[0], so each test lists only the arguments typed after it.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "orvane");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

// With no arguments, fullscreen and key stay unset, vsync stays on and help stays off.
TEST(Options, NoneMeansAskAndUseTheClock) {
  ParsedOptions parsed = parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->fullscreen.has_value());
  EXPECT_FALSE(parsed.options->key.has_value());
  EXPECT_TRUE(parsed.options->vsync);
  EXPECT_FALSE(parsed.options->help);
}

// The key takes both ends of the int32 range, with or without a sign, and a repeated --fullscreen
// is accepted.
TEST(Options, GoodCommandLines) {
  ParsedOptions all = parse({"--windowed", "--no-vsync", "--key", "-2147483648"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(false, all.options->fullscreen.value());
  EXPECT_FALSE(all.options->vsync);
  EXPECT_EQ(INT32_MIN, all.options->key.value());

  ParsedOptions full = parse({"--key", "+2147483647", "--fullscreen", "--fullscreen"});
  ASSERT_TRUE(full.options) << full.error;
  EXPECT_EQ(true, full.options->fullscreen.value());
  EXPECT_EQ(INT32_MAX, full.options->key.value());

  ParsedOptions help = parse({"--help"});
  ASSERT_TRUE(help.options);
  EXPECT_TRUE(help.options->help);
}

// Each bad line must fail and its error must name the offending part: keys one past either end of
// the range, a leading space, a lone sign, a missing value, an unknown option, a stray argument
// and contradictory window flags.
TEST(Options, BadCommandLinesNameTheArgument) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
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

// Each test gets a scratch tree named after the process id, with work as the working directory and
// bin/Data beside the program; TearDown restores the working directory before removing the tree.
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
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

TEST_F(DataDirTest, WorkingDirectoryFirstThenBesideTheProgram) {
  const std::string bin = (root_ / "bin").string() + "/";
  EXPECT_EQ((root_ / "bin" / "Data").string(), findDataDir(bin));

  std::filesystem::create_directories(root_ / "work" / "Data");
  // Once work/Data exists, the relative "Data" wins over the folder beside the program.
  EXPECT_EQ("Data", findDataDir(bin));
}

TEST_F(DataDirTest, NeitherFolderFallsBackToTheClassicPath) {
  // A file named Data is not a folder of images.
  std::ofstream(root_ / "work" / "Data") << "not a folder";
  // With only a file named Data in the working directory, both a program folder without Data and
  // an empty one fall back to "Data".
  EXPECT_EQ("Data", findDataDir((root_ / "work").string()));
  EXPECT_EQ("Data", findDataDir(""));
}

}  // namespace
}  // namespace orvane
