// Where the programs look for their images: the order of the folders, that only a folder holding
// every image counts, the reasons given for the others, and the real folder of a linked program.
#include "orvane/assets/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::writeFile;
using test_support::TempDir;

// A scratch tree with `work` as the working directory; <root>/prefix/bin holds the program.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "prefix" / "bin");
    previous_ = fs::current_path();
    fs::current_path(root_ / "work");
  }
  void TearDown() override { fs::current_path(previous_); }
  // Makes <root>/<dir> holding every image, except `missing` when given.
  void images(const std::string& dir, const char* missing = nullptr) {
    fs::create_directories(root_ / dir);
    for (const char* name : kImageFiles) {
      if (missing == nullptr || std::string(name) != missing) writeFile(root_ / dir / name, "");
    }
  }
  std::string bin() const { return (root_ / "prefix" / "bin").string(); }
  std::string beside() const { return (root_ / "prefix" / "bin" / "Data").string(); }
  std::string installed() const {
    return (root_ / "prefix" / "share" / "orvane" / "Data").string();
  }

  TempDir temp_{"orvane-data-dir"};
  const fs::path root_ = temp_.path();
  fs::path previous_;
};

std::vector<std::string> dirs(const DataDirSearch& search) {
  std::vector<std::string> out;
  for (const TriedFolder& t : search.tried) out.push_back(t.dir);
  return out;
}

TEST_F(DataDirTest, FirstFolderHoldingEveryImageWins) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, const char*>>
        made;              // under root_; image left out, "-": empty
    std::string expected;  // "" : the installed folder
    int triedCount;
  };
  const std::string installedRel = "prefix/share/orvane/Data";
  const Case cases[] = {
      {"installed only", {{installedRel, nullptr}}, "", 3},
      {"beside the program wins over installed",
       {{installedRel, nullptr}, {"prefix/bin/Data", nullptr}},
       "beside",
       2},
      {"working directory wins over both",
       {{installedRel, nullptr}, {"prefix/bin/Data", nullptr}, {"work/Data", nullptr}},
       "Data",
       1},
      // The fault this search exists for: a stray empty Data must not hide the real images.
      {"an empty working Data is passed over",
       {{"work/Data", "-"}, {"prefix/bin/Data", nullptr}},
       "beside",
       2},
      {"one image short is passed over",
       {{"work/Data", "venusmap.bmp"}, {"prefix/bin/Data", "sunmap.bmp"}, {installedRel, nullptr}},
       "",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "work" / "Data");
    fs::remove_all(root_ / "prefix");
    fs::create_directories(root_ / "prefix" / "bin");
    for (const auto& [dir, missing] : c.made) {
      if (missing != nullptr && std::string(missing) == "-") {
        fs::create_directories(root_ / dir);
      } else {
        images(dir, missing);
      }
    }
    const DataDirSearch search = searchDataDir(bin());
    const std::string expected = c.expected.empty()       ? installed()
                                 : c.expected == "beside" ? beside()
                                                          : c.expected;
    EXPECT_TRUE(search.found);
    EXPECT_EQ(expected, search.dir);
    ASSERT_EQ(static_cast<std::size_t>(c.triedCount), search.tried.size());
    EXPECT_EQ(expected, search.tried.back().dir);
    EXPECT_EQ("", search.tried.back().why);
  }
}

TEST_F(DataDirTest, NoFolderHoldsThemAllEachIsNamedWithItsReason) {
  // Nothing anywhere: the classic path, and every folder is missing.
  DataDirSearch none = searchDataDir(bin());
  EXPECT_FALSE(none.found);
  EXPECT_EQ("Data", none.dir);
  EXPECT_EQ((std::vector<std::string>{"Data", beside(), installed()}), dirs(none));
  EXPECT_EQ("no images found: Data is missing; " + beside() + " is missing; " + installed() +
                " is missing",
            describeMissingData(none));

  // A file in place of a folder, an empty folder, a folder one image short. The loader is then
  // pointed at the first folder that exists, so its own messages name the files missing there.
  writeFile(root_ / "work" / "Data", "not a folder");
  fs::create_directories(beside());
  images("prefix/share/orvane/Data", "earthmap.bmp");
  const DataDirSearch partial = searchDataDir(bin());
  EXPECT_FALSE(partial.found);
  EXPECT_EQ(beside(), partial.dir);
  EXPECT_EQ("no images found: Data is not a folder; " + beside() + " has no sunmap.bmp; " +
                installed() + " has no earthmap.bmp",
            describeMissingData(partial));

  // A folder named after an image does not count as the image.
  fs::create_directories(root_ / "prefix" / "share" / "orvane" / "Data" / "earthmap.bmp");
  EXPECT_EQ("has no earthmap.bmp", searchDataDir(bin()).tried.back().why);

  // Without the program's folder only the working directory is looked at.
  EXPECT_EQ((std::vector<std::string>{"Data"}), dirs(searchDataDir("")));
  EXPECT_EQ("Data", findDataDir(""));
}

// With a check (the programs decode each image), a folder holding every file counts only when
// each passes it: junk named as the images is passed over, and the reason names the folder's
// first file that fails. Passing over such a folder is news; passing over a missing one is not.
TEST_F(DataDirTest, ImagesThatFailTheCheckArePassedOver) {
  const ImageCheck check = [](const std::string& path) -> std::string {
    const std::string text = readFile(path);
    return text.substr(0, text.find('\n')) == "junk" ? "not a BMP file" : "";
  };
  auto junk = [this](const std::string& dir, const char* name) {
    writeFile(root_ / dir / name, "junk\n");
  };

  // Six junk files in ./Data do not hide the installed images.
  images("work/Data");
  for (const char* name : kImageFiles) junk("work/Data", name);
  images("prefix/share/orvane/Data");
  DataDirSearch search = searchDataDir(bin(), check);
  EXPECT_TRUE(search.found);
  EXPECT_EQ(installed(), search.dir);
  ASSERT_EQ(3u, search.tried.size());
  EXPECT_EQ("has sunmap.bmp, but it cannot be read: not a BMP file", search.tried[0].why);
  EXPECT_TRUE(search.tried[0].unusable);
  EXPECT_FALSE(search.tried[1].unusable);
  EXPECT_EQ("images from " + installed() +
                "; Data has sunmap.bmp, but it cannot be read: not a BMP file",
            describePassedOver(search));
  // Without the check the same junk is taken, as a folder of files is all the search can see.
  EXPECT_EQ("Data", searchDataDir(bin()).dir);

  // One bad image among good ones: the first that fails is named, in every folder, in one line.
  images("work/Data");
  junk("work/Data", "earthmap.bmp");
  junk("work/Data", "venusmap.bmp");
  images("prefix/bin/Data", "jupitermap.bmp");
  junk("prefix/share/orvane/Data", "venusmap.bmp");
  search = searchDataDir(bin(), check);
  EXPECT_FALSE(search.found);
  EXPECT_EQ("Data", search.dir);
  EXPECT_EQ("no images found: Data has earthmap.bmp, but it cannot be read: not a BMP file; " +
                beside() + " has no jupitermap.bmp; " + installed() +
                " has venusmap.bmp, but it cannot be read: not a BMP file",
            describeMissingData(search));
  EXPECT_EQ("", describePassedOver(search));

  // Folders merely missing or short on the way are no news.
  fs::remove_all(root_ / "work" / "Data");
  images("prefix/share/orvane/Data");
  search = searchDataDir(bin(), check);
  EXPECT_TRUE(search.found);
  EXPECT_EQ("", describePassedOver(search));
}

TEST_F(DataDirTest, ImagesReachedThroughLinksCount) {
  images("store");
  fs::create_directory_symlink(root_ / "store", root_ / "work" / "Data");
  EXPECT_EQ("Data", findDataDir(bin()));

  // Another layout's relation between the programs and the data folder.
  images("opt/orvane-data");
  fs::remove(root_ / "work" / "Data");
  EXPECT_EQ((root_ / "opt" / "orvane-data").string(),
            searchDataDir(bin(), "../../opt/orvane-data").dir);
}

// A program started through a symlink (e.g. /usr/local/bin/orvane -> /opt/x/bin/orvane) looks
// beside its real file, where its prefix is.
TEST_F(DataDirTest, RealFolderOfASymlinkedProgram) {
  fs::create_directories(root_ / "links");
  writeFile(root_ / "prefix" / "bin" / "orvane", "program");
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
