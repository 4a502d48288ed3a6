// The keys' actions against a stand-in for the loop: what each concern shows, keeps for
// Backspace, says and puts in the title, without a window. The search runs for real; the
// catalogue is a real file in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/action_context.h"
#include "app/catalogue_actions.h"
#include "app/map_actions.h"
#include "app/search_actions.h"
#include "app/sector_actions.h"
#include "temp_dir.h"

namespace orvane {
namespace {

unsigned fakeNow = 0;
unsigned fakeClock() { return fakeNow; }

// The loop as the concerns see it: it records what they ask and shows a key by taking it.
class FakeLoop final : public ActionContext {
 public:
  FakeLoop() : sink_(open_memstream(&said_, &saidSize_)), status_("orvane", fakeClock, sink_) {}
  ~FakeLoop() {
    std::fclose(sink_);
    std::free(said_);
  }

  const Star& shown() const override { return star_; }
  void showKey(int32_t key, History history) override {
    shows.emplace_back(key, history);
    star_.key = key;
  }
  void retitle() override { ++retitles; }
  StatusChannel& status() override { return status_; }
  void redraw() override {}
  const char* baseTitle() const override { return "Orvane"; }
  unsigned now() const override { return fakeNow; }

  void setShown(int32_t key) { star_.key = key; }
  // Everything written to stderr so far, and forgotten.
  std::string takeSaid() {
    std::fflush(sink_);
    std::string text(said_ + taken_, saidSize_ - taken_);
    taken_ = saidSize_;
    return text;
  }

  std::vector<std::pair<int32_t, History>> shows;
  int retitles = 0;

 private:
  Star star_;
  char* said_ = nullptr;
  std::size_t saidSize_ = 0;
  std::size_t taken_ = 0;
  std::FILE* sink_;
  StatusChannel status_;
};

using Shows = std::vector<std::pair<int32_t, History>>;

// Follows the search once a pass, as the loop does, until it has ended (60 s at most).
bool followToTheEnd(SearchActions& search) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (search.running()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    search.follow();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(KeyActions, SearchesShowWhatTheyFindAndSayWhenThereIsNothing) {
  FakeLoop loop;
  StepSettings settings;
  settings.filter.traits = kEarthlike;
  settings.filter.countWorlds = true;
  settings.jobs = 2;
  SearchActions search(loop, settings);

  // The start's system replaces the one shown while looking for it; a step's keeps it.
  search.searchFirstFrom(507);
  ASSERT_TRUE(followToTheEnd(search));
  loop.setShown(506);
  search.step(Direction::Forward);
  ASSERT_TRUE(followToTheEnd(search));
  EXPECT_EQ((Shows{{852, History::Skip}, {852, History::Keep}}), loop.shows);
  EXPECT_EQ("", loop.status().windowLine()) << "a search that found its system left its progress";

  // A long search has its progress in the title and the window; another system shown ends it,
  // and says so in both.
  StepSettings rare;
  rare.filter.traits = kSentient;
  rare.filter.countWorlds = true;
  rare.filter.minWorlds = 2;
  SearchActions endless(loop, rare);
  endless.step(Direction::Forward);
  endless.follow();
  EXPECT_EQ(0u, endless.title().rfind("Orvane - searching forward: ", 0)) << endless.title();
  const std::string progress = loop.status().windowLine();
  EXPECT_EQ(0u, progress.rfind("searching forward: ", 0)) << progress;
  EXPECT_NE(std::string::npos, progress.find(" M of 2,147 M keys")) << progress;
  EXPECT_EQ("", loop.takeSaid()) << "the progress went to stderr";
  endless.drop();
  EXPECT_FALSE(endless.running());
  EXPECT_EQ("", endless.title());
  EXPECT_EQ("orvane: stopped searching: another system is shown\n", loop.takeSaid());
  EXPECT_EQ("stopped searching: another system is shown", loop.status().windowLine());

  // Without filters, the next key is the next system; at the last key there is none.
  const StepSettings unfiltered;
  SearchActions plain(loop, unfiltered);
  loop.shows.clear();
  loop.setShown(5);
  plain.step(Direction::Backward);
  loop.setShown(INT32_MAX);
  plain.step(Direction::Forward);
  EXPECT_EQ((Shows{{4, History::Keep}}), loop.shows);
  EXPECT_EQ("orvane: 2147483647 is the last key; there is nothing further\n", loop.takeSaid());
  EXPECT_EQ("2147483647 is the last key; there is nothing further", loop.status().windowLine())
      << "the window does not say what stderr says";
}

TEST(KeyActions, HexMovesNeedASectorAndStopAtItsEdge) {
  FakeLoop loop;
  const std::optional<Sector> none;
  SectorActions nowhere(loop, none);
  nowhere.move(HexMove::Down);
  EXPECT_EQ("", nowhere.title(1000));

  const std::optional<Sector> sector = Sector(1000, {3, 4});
  SectorActions actions(loop, sector);
  loop.setShown(1000);
  actions.move(HexMove::Up);
  actions.move(HexMove::Right);
  EXPECT_EQ((Shows{{1004, History::Keep}}), loop.shows);
  EXPECT_EQ("Orvane - hex 0201 (1004)", actions.title(1004));
  EXPECT_EQ("", actions.title(999)) << "outside the sector";
  EXPECT_EQ("0201", actions.hex(1004).value_or("none"));
  EXPECT_FALSE(actions.hex(999)) << "outside the sector";
  EXPECT_FALSE(nowhere.hex(1000)) << "no sector";
  EXPECT_EQ("hex 0101 is in the sector's top row; there is no hex above it",
            loop.status().windowLine());
  EXPECT_EQ(
      "orvane: W, A, S and D move between the hexes of a sector; start orvane with --sector KEY\n"
      "orvane: hex 0101 is in the sector's top row; there is no hex above it\n",
      loop.takeSaid());
}

TEST(KeyActions, TabWithoutASectorSaysHowToStartOneInTheWindow) {
  FakeLoop loop;
  const std::optional<Sector> none;
  const Filter filter;
  MapActions map(loop, none, filter);
  EXPECT_TRUE(map.keyDown(Key::Tab)) << "Tab is the map's even without one";
  EXPECT_FALSE(map.up());
  EXPECT_FALSE(map.keyDown(Key::W)) << "the scene's keys stay the scene's";
  EXPECT_FALSE(map.keyDown(Key::Escape));
  EXPECT_EQ("orvane: Tab shows the map of a sector, and there is none; start orvane with "
            "--sector KEY\n",
            loop.takeSaid());
  EXPECT_EQ("Tab shows the map of a sector, and there is none; start orvane with --sector KEY",
            loop.status().windowLine());
}

TEST(KeyActions, TheMapMovesItsHighlightAndShowsOnlyWhatEnterOrAClickChooses) {
  FakeLoop loop;
  const std::optional<Sector> sector = Sector(1000, {3, 4});
  const Filter filter;
  MapActions map(loop, sector, filter);
  map.fit(640, 480);
  loop.setShown(1005);  // hex 0202
  ASSERT_TRUE(map.keyDown(Key::Tab));
  ASSERT_TRUE(map.up());
  EXPECT_EQ("0202", hexNumber(*map.marks().highlight)) << "the map opens on the shown hex";
  EXPECT_EQ("0202", hexNumber(*map.marks().shown));

  struct Step {
    Key key;
    const char* highlight;  // after the key
    const char* said;       // on stderr and in the window
  };
  const Step steps[] = {
      {Key::W, "0201", ""},
      {Key::W, "0201", "orvane: hex 0201 is in the sector's top row; there is no hex above it\n"},
      {Key::A, "0101", ""},
      {Key::A, "0101",
       "orvane: hex 0101 is in the sector's first column; there is no hex to its left\n"},
      {Key::S, "0102", ""},
      {Key::D, "0202", ""},
      {Key::D, "0302", ""},
      {Key::D, "0302",
       "orvane: hex 0302 is in the sector's last column; there is no hex to its right\n"},
      // Keys that mean something else on the scene do nothing here; H is the map's own help.
      {Key::N, "0302", ""},
      {Key::B, "0302", ""},
      {Key::Backspace, "0302", ""},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(map.keyDown(step.key));
    EXPECT_EQ(step.highlight, hexNumber(*map.marks().highlight));
    EXPECT_EQ(step.said, loop.takeSaid()) << step.highlight;
  }
  EXPECT_TRUE(loop.shows.empty()) << "moving the highlight shows nothing";
  EXPECT_FALSE(map.keyDown(Key::F1)) << "a new window, over the map too";
  EXPECT_FALSE(map.keyDown(Key::F10)) << "a picture of the map";
  map.keyDown(Key::H);
  EXPECT_TRUE(map.marks().help);

  // Escape and Tab leave without moving; the next opening starts again from the shown hex.
  EXPECT_TRUE(map.keyDown(Key::Escape));
  EXPECT_FALSE(map.up());
  EXPECT_TRUE(loop.shows.empty());
  map.keyDown(Key::Tab);
  EXPECT_EQ("0202", hexNumber(*map.marks().highlight));
  EXPECT_FALSE(map.marks().help);
  map.keyDown(Key::Tab);
  EXPECT_FALSE(map.up());

  // Enter shows the highlighted hex as W, A, S and D would, and goes back to the scene.
  map.keyDown(Key::Tab);
  map.keyDown(Key::S);
  map.keyDown(Key::Return);
  EXPECT_FALSE(map.up());
  EXPECT_EQ((Shows{{1006, History::Keep}}), loop.shows);
  // Enter on the hex already shown goes back showing nothing again.
  map.keyDown(Key::Tab);
  map.keyDown(Key::Return);
  EXPECT_EQ(1u, loop.shows.size());

  // A click shows the hex under the pointer; a drag is no click; outside the hexes nothing.
  map.keyDown(Key::Tab);
  const MapPoint at = map.view().toPixel(hexCentre({3, 4}));
  const MousePoint p{static_cast<int>(at.x), static_cast<int>(at.y)};
  map.press(p);
  map.drag({p.x + 40, p.y});
  map.release({p.x + 40, p.y});
  EXPECT_EQ(1u, loop.shows.size());
  EXPECT_TRUE(map.up());
  map.press({0, 0});
  map.release({0, 0});
  EXPECT_EQ(1u, loop.shows.size()) << "the corner of the window holds no hex";
  EXPECT_TRUE(map.up());
  map.wheel(3, p);
  const MapPoint zoomed = map.view().toPixel(hexCentre({3, 4}));
  const MousePoint q{static_cast<int>(zoomed.x), static_cast<int>(zoomed.y)};
  map.press(q);
  map.drag({q.x + 2, q.y + 2});  // within a click's slop
  map.release({q.x + 2, q.y + 2});
  EXPECT_FALSE(map.up());
  EXPECT_EQ((Shows{{1006, History::Keep}, {1011, History::Keep}}), loop.shows);
}

TEST(KeyActions, TheMapOfASystemOutsideItsSectorOpensOnTheFirstHex) {
  FakeLoop loop;
  const std::optional<Sector> sector = Sector(1000, {3, 4});
  const Filter filter;
  MapActions map(loop, sector, filter);
  loop.setShown(5);  // Ctrl+V took the viewer out of the sector
  map.keyDown(Key::Tab);
  EXPECT_EQ("0101", hexNumber(*map.marks().highlight));
  EXPECT_FALSE(map.marks().shown);
  map.keyDown(Key::Return);
  EXPECT_EQ((Shows{{1000, History::Keep}}), loop.shows);
}

// Takes the catalogue's answers once a pass, as the loop does, until none is to come (10 s at
// most).
bool settle(CatalogueActions& actions) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (actions.waiting()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    actions.follow();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  actions.follow();
  return true;
}

TEST(KeyActions, TheNameEditorKeepsItsKeysUntilTheyAreReleased) {
  const test_support::TempDir dir("key-actions");
  const std::string path = dir.path() + "/campaign.sqlite3";
  FakeLoop loop;
  ViewerCatalogue catalogue(path);
  CatalogueActions actions(loop, catalogue);
  loop.setShown(42);

  EXPECT_FALSE(actions.keyDown(Key::N, "n")) << "the key table's, while the editor is closed";
  EXPECT_TRUE(actions.keyDown(Key::B, "b"));
  EXPECT_FALSE(actions.text().prompt.empty()) << "B opens the editor before any answer";
  EXPECT_TRUE(actions.keyDown(Key::N, "N")) << "typed into the name";
  actions.type("ova");
  EXPECT_EQ("Nova", actions.text().field);
  ASSERT_TRUE(settle(actions));
  EXPECT_EQ("Nova", actions.text().field) << "the catalogue's answer wrote over what was typed";
  EXPECT_TRUE(actions.keyDown(Key::Return, ""));
  EXPECT_FALSE(actions.text().prompt.empty()) << "open until the catalogue has the name";
  EXPECT_EQ("", actions.title(42));
  ASSERT_TRUE(settle(actions));
  EXPECT_TRUE(actions.text().prompt.empty()) << "saved and closed";
  EXPECT_LE(1, loop.retitles) << "the title is worked out again once the name is in";
  EXPECT_EQ("Orvane - Nova (42)", actions.title(42));
  const std::string saved = "catalogued 42 as \"Nova\" in " + path;
  EXPECT_EQ(saved, loop.status().windowLine());
  // Enter's auto-repeat still belongs to the editor: it must not roll a system.
  EXPECT_TRUE(actions.keyDown(Key::Return, ""));
  actions.keyUp(Key::Return);
  EXPECT_FALSE(actions.keyDown(Key::Return, ""));

  // ] and [ show the catalogued neighbours, and tell when there is none.
  loop.setShown(7);
  actions.step(Direction::Forward);
  ASSERT_TRUE(settle(actions));
  actions.step(Direction::Forward);
  ASSERT_TRUE(settle(actions));
  EXPECT_EQ((Shows{{42, History::Keep}}), loop.shows);
  const std::string nothing = "no catalogued system after key 42; there is nothing further";
  EXPECT_EQ(nothing, loop.status().windowLine());
  EXPECT_EQ("orvane: " + saved + "\norvane: " + nothing + "\n", loop.takeSaid());

  // B opens the editor every time, and Escape closes it; the name comes from the catalogue.
  actions.keyUp(Key::B);
  EXPECT_TRUE(actions.keyDown(Key::B, "b"));
  ASSERT_TRUE(settle(actions));
  EXPECT_EQ("Nova", actions.text().field);
  EXPECT_TRUE(actions.keyDown(Key::Escape, ""));
  EXPECT_TRUE(actions.text().prompt.empty());
  actions.keyUp(Key::Escape);
  EXPECT_FALSE(actions.keyDown(Key::Escape, "")) << "the next Escape is the key table's";
}

// ] pressed three times while the first is on its way: three steps, each from the one before.
TEST(KeyActions, StepsPressedBeforeAnAnswerAreFollowedInTurn) {
  const test_support::TempDir dir("key-actions");
  const std::string path = dir.path() + "/campaign.sqlite3";
  {
    Catalogue file;
    std::string reason;
    ASSERT_TRUE(file.open(path, CatalogueAccess::Write, reason)) << reason;
    for (int32_t key : {10, 20, 30, 40}) ASSERT_TRUE(file.setName(key, "", reason)) << reason;
  }
  FakeLoop loop;
  ViewerCatalogue catalogue(path);
  CatalogueActions actions(loop, catalogue);
  loop.setShown(5);
  actions.step(Direction::Forward);
  actions.step(Direction::Forward);
  actions.step(Direction::Forward);
  actions.step(Direction::Forward);
  actions.step(Direction::Backward);
  ASSERT_TRUE(settle(actions));
  EXPECT_EQ((Shows{{10, History::Keep}, {20, History::Keep}, {30, History::Keep}}), loop.shows);

  // An answer for a system no longer shown is not followed: it would undo the user's move.
  loop.shows.clear();
  actions.step(Direction::Forward);
  loop.setShown(1000);
  ASSERT_TRUE(settle(actions));
  EXPECT_TRUE(loop.shows.empty());
  EXPECT_EQ("orvane: ] was not followed: another system is shown\n", loop.takeSaid());
}

}  // namespace
}  // namespace orvane
