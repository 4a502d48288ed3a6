// The catalogue as the viewer uses it, on real files: nothing is created until a name is saved,
// a file that cannot be used is said about once and never changed, [ and ] find their
// neighbours and say so at the ends, and the title names a catalogued system.
#include "app/viewer_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::TempDir;

using test_support::readFile;
using test_support::writeFile;

using test_support::exists;

using Lines = std::vector<std::string>;

class ViewerCatalogueFile : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_ + "/campaign.sqlite3"; }

  // A catalogue with these names, written as orvane-catalogue would write it.
  void write(const std::vector<std::pair<int32_t, std::string>>& entries) {
    Catalogue catalogue;
    std::string reason;
    ASSERT_TRUE(catalogue.open(path_, CatalogueAccess::Write, reason)) << reason;
    for (const auto& [key, name] : entries) {
      ASSERT_TRUE(catalogue.setName(key, name, reason)) << reason;
    }
  }

  TempDir temp_{"orvane-viewer-catalogue"};
  const std::string dir_ = temp_.path();
  std::string path_;
};

TEST_F(ViewerCatalogueFile, NothingIsCreatedUntilTheFirstNameIsSaved) {
  ViewerCatalogue catalogue(path_);
  catalogue.open();
  EXPECT_FALSE(catalogue.entry(42));
  NamingStart naming = catalogue.startNaming(42);
  EXPECT_TRUE(naming.read);
  EXPECT_FALSE(naming.entry);
  EXPECT_FALSE(catalogue.neighbour(42, Direction::Forward));
  EXPECT_EQ((Lines{"the catalogue " + path_ + " holds no system yet; B adds the one shown"}),
            catalogue.takeLines());
  EXPECT_FALSE(exists(path_)) << "reading made the file";

  EXPECT_TRUE(catalogue.saveName(42, "Kepler's Rest"));
  EXPECT_EQ((Lines{"catalogued 42 as \"Kepler's Rest\" in " + path_}), catalogue.takeLines());
  ASSERT_TRUE(exists(path_));
  ASSERT_TRUE(catalogue.entry(42));
  EXPECT_EQ("Kepler's Rest", catalogue.entry(42)->name);
  // B on a catalogued system edits its name.
  naming = catalogue.startNaming(42);
  ASSERT_TRUE(naming.entry);
  EXPECT_EQ("Kepler's Rest", naming.entry->name);
  EXPECT_TRUE(catalogue.saveName(42, ""));
  EXPECT_EQ((Lines{"catalogued 42 without a name in " + path_}), catalogue.takeLines());
  EXPECT_EQ("", catalogue.entry(42)->name);
}

// A file made by another program after the viewer opened the catalogue is read all the same.
TEST_F(ViewerCatalogueFile, ACatalogueMadeMeanwhileIsRead) {
  ViewerCatalogue catalogue(path_);
  catalogue.open();
  EXPECT_FALSE(catalogue.entry(5));
  write({{5, "Later"}, {9, ""}});
  ASSERT_TRUE(catalogue.entry(5));
  EXPECT_EQ("Later", catalogue.entry(5)->name);
  EXPECT_EQ(9, catalogue.neighbour(5, Direction::Forward));
  EXPECT_TRUE(catalogue.takeLines().empty());
}

TEST_F(ViewerCatalogueFile, BracketsStepInKeyOrderAndSaySoAtTheEnds) {
  write({{-10, "first"}, {20, ""}, {30, "last"}});
  ViewerCatalogue catalogue(path_);
  catalogue.open();
  struct Case {
    int32_t shown;
    Direction direction;
    std::optional<int32_t> expected;
    const char* said;
  };
  const auto F = Direction::Forward;
  const auto B = Direction::Backward;
  const Case cases[] = {
      {20, F, 30, nullptr},
      {20, B, -10, nullptr},
      {15, F, 20, nullptr},  // from a key that is not catalogued
      {15, B, -10, nullptr},
      {30, F, std::nullopt, "no catalogued system after key 30; there is nothing further"},
      {-10, B, std::nullopt, "no catalogued system before key -10; there is nothing further back"},
      {INT32_MAX, F, std::nullopt,
       "no catalogued system after key 2147483647; there is nothing further"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + (c.direction == F ? " ]" : " ["));
    EXPECT_EQ(c.expected, catalogue.neighbour(c.shown, c.direction));
    EXPECT_EQ(c.said ? Lines{c.said} : Lines{}, catalogue.takeLines());
  }
}

TEST_F(ViewerCatalogueFile, TheMapGetsTheNamesOfItsKeysAlone) {
  write({{-10, "before"}, {100, "first"}, {105, ""}, {120, "last"}, {121, "after"}});
  ViewerCatalogue catalogue(path_);
  catalogue.open();
  using Names = std::map<int32_t, std::string>;
  EXPECT_EQ((Names{{100, "first"}, {120, "last"}}), catalogue.names(100, 120))
      << "both ends included, an entry without a name left out";
  EXPECT_EQ(Names{}, catalogue.names(0, 99));
  EXPECT_EQ(Lines{}, catalogue.takeLines());

  ViewerCatalogue leftOut(path_, /*used=*/false);
  leftOut.open();
  EXPECT_EQ(std::nullopt, leftOut.names(100, 120));
}

// Files that are not a catalogue this Orvane can use: said about once, naming the file, never
// changed, never in the way of the viewer.
TEST_F(ViewerCatalogueFile, AFileThatCannotBeUsedIsSaidAboutOnceAndLeftAsItIs) {
  write({{1, "one"}});
  std::string newer = readFile(path_);
  newer[63] = 2;  // the schema version, big-endian at offset 60
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of what is said
  };
  static const char kRandom[] = "\x8f\x01\xfe\x33 not a database\x00\x7f";
  const Case cases[] = {
      {"random bytes", std::string(kRandom, sizeof kRandom - 1), "is not an Orvane catalogue"},
      {"an empty file", "", "it is empty"},
      {"a newer catalogue", newer, "newer Orvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path_, c.bytes);
    ViewerCatalogue catalogue(path_);
    catalogue.open();
    Lines said = catalogue.takeLines();
    ASSERT_EQ(1u, said.size());
    EXPECT_NE(std::string::npos, said[0].find(path_)) << said[0];
    EXPECT_NE(std::string::npos, said[0].find(c.reason)) << said[0];

    // Showing systems says nothing more; the keys that need the catalogue say it is not there.
    EXPECT_FALSE(catalogue.entry(1));
    EXPECT_FALSE(catalogue.entry(2));
    EXPECT_TRUE(catalogue.takeLines().empty());
    EXPECT_FALSE(catalogue.startNaming(1).read);
    EXPECT_FALSE(catalogue.neighbour(1, Direction::Forward));
    EXPECT_FALSE(catalogue.saveName(1, "x"));
    EXPECT_EQ((Lines{"B has no catalogue to add the system to: " + path_ + " cannot be used",
                     "] has no catalogue to step through: " + path_ + " cannot be used",
                     "the name was not saved: " + path_ + " cannot be used"}),
              catalogue.takeLines());
    EXPECT_EQ(c.bytes, readFile(path_)) << "the file was changed";

    // Moved out of the way, the place takes a new catalogue again.
    ASSERT_EQ(0, unlink(path_.c_str()));
    EXPECT_TRUE(catalogue.saveName(3, "fresh"));
    ASSERT_TRUE(catalogue.entry(3));
    catalogue.takeLines();
    ASSERT_EQ(0, unlink(path_.c_str()));
  }
}

TEST_F(ViewerCatalogueFile, AFailedSaveSaysWhyNamingTheFile) {
  const std::string nowhere = dir_ + "/no such folder/campaign.sqlite3";
  ViewerCatalogue catalogue(nowhere);
  catalogue.open();
  EXPECT_TRUE(catalogue.takeLines().empty());
  EXPECT_FALSE(catalogue.saveName(8, "Lost"));
  const Lines said = catalogue.takeLines();
  ASSERT_EQ(1u, said.size());
  EXPECT_EQ("cannot create the catalogue " + nowhere + ": the folder " + dir_ +
                "/no such folder is missing",
            said[0]);
  EXPECT_FALSE(catalogue.saveName(8, "a\nb"));
  EXPECT_EQ((Lines{"a name may not hold control characters such as a newline or a tab"}),
            catalogue.takeLines());
}

// --no-catalogue: a catalogue that is there is neither read nor written, and B, [ and ] say why.
TEST_F(ViewerCatalogueFile, LeftOutItIsNeitherReadNorWritten) {
  write({{5, "There"}, {9, ""}});
  const std::string before = readFile(path_);
  ViewerCatalogue catalogue(path_, /*used=*/false);
  catalogue.open();
  EXPECT_FALSE(catalogue.entry(5));
  EXPECT_FALSE(catalogue.startNaming(5).read);
  EXPECT_FALSE(catalogue.neighbour(5, Direction::Forward));
  EXPECT_FALSE(catalogue.saveName(5, "Renamed"));
  EXPECT_EQ((Lines{"B has no catalogue to add the system to: --no-catalogue leaves it out",
                   "] has no catalogue to step through: --no-catalogue leaves it out",
                   "the name was not saved: --no-catalogue leaves it out"}),
            catalogue.takeLines());
  EXPECT_EQ(before, readFile(path_));
}

TEST_F(ViewerCatalogueFile, TheOptionComesFirstThenTheEnvironment) {
  const std::string fromEnvironment = dir_ + "/env.sqlite3";
  ASSERT_EQ(0, setenv("ORVANE_CATALOGUE", fromEnvironment.c_str(), 1));
  {
    ViewerCatalogue catalogue("");
    catalogue.open();
    EXPECT_TRUE(catalogue.saveName(1, "env"));
    EXPECT_EQ((Lines{"catalogued 1 as \"env\" in " + fromEnvironment}), catalogue.takeLines());
  }
  {
    ViewerCatalogue catalogue(path_);
    catalogue.open();
    EXPECT_FALSE(catalogue.entry(1)) << "--catalogue FILE reads FILE, not $ORVANE_CATALOGUE";
  }
  unsetenv("ORVANE_CATALOGUE");
}

TEST(CatalogueTitle, NamesTheSystemBesideItsKey) {
  CatalogueEntry entry;
  entry.key = 1765500179;
  entry.name = "Kepler's Rest";
  EXPECT_EQ("Orvane - Kepler's Rest (1765500179)", catalogueTitle("Orvane", entry));
  entry.name = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x9A\x80";
  EXPECT_EQ("Orvane - \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x9A\x80 (1765500179)",
            catalogueTitle("Orvane", entry));
  entry.key = -7;
  entry.name.clear();
  EXPECT_EQ("Orvane - -7", catalogueTitle("Orvane", entry));
}

}  // namespace
}  // namespace orvane
