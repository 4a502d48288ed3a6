// The catalogue in other programs' hands, without a window: held (the viewer waits, says so once,
// requests queued during one hold share its wait, and a save goes through once the file is free;
// reads are given up when the viewer quits, a save is not), replaced, removed and put back at its
// path (followed, in one line each), and an entry renamed elsewhere while the editor was open
// (said about).
#include "app/catalogue_worker.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/viewer_catalogue.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Another program's exclusive hold on a file, from construction until release().
class Holder {
 public:
  explicit Holder(const std::string& path) {
    EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db_));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
  }
  ~Holder() {
    release();
    sqlite3_close(db_);
  }
  void release() {
    if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = true;
};

class CatalogueElsewhere : public ::testing::Test {
 protected:
  void SetUp() override { path_ = temp_.path() + "/campaign.sqlite3"; }

  void write(const std::string& path, int32_t key, const std::string& name) {
    Catalogue catalogue;
    std::string reason;
    ASSERT_TRUE(catalogue.open(path, CatalogueAccess::Write, reason)) << reason;
    ASSERT_TRUE(catalogue.setName(key, name, reason)) << reason;
  }
  std::string nameIn(const std::string& path, int32_t key) {
    Catalogue catalogue;
    std::string reason;
    std::optional<CatalogueEntry> entry;
    EXPECT_TRUE(catalogue.open(path, CatalogueAccess::Read, reason)) << reason;
    EXPECT_TRUE(catalogue.get(key, entry, reason)) << reason;
    return entry ? entry->name : "(not catalogued)";
  }

  test_support::TempDir temp_{"orvane-catalogue-elsewhere"};
  std::string path_;
};

// Every event until `answers` answers came (20 s at most).
std::vector<CatalogueWorker::Event> eventsUntil(CatalogueWorker& worker, std::size_t answers) {
  std::vector<CatalogueWorker::Event> events;
  std::size_t answered = 0;
  const auto limit = Clock::now() + std::chrono::seconds(20);
  while (answered < answers && Clock::now() < limit) {
    for (CatalogueWorker::Event& event : worker.take()) {
      answered += event.answer.has_value();
      events.push_back(std::move(event));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return events;
}

CatalogueWorker::Request saveRequest(int32_t key, const std::string& name) {
  CatalogueWorker::Request save;
  save.kind = CatalogueWorker::Kind::Save;
  save.key = key;
  save.name = name;
  return save;
}

// The first events the worker tells (waiting up to 10 s for any).
std::vector<CatalogueWorker::Event> firstEvents(CatalogueWorker& worker) {
  std::vector<CatalogueWorker::Event> events;
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (events.empty() && Clock::now() < limit) {
    events = worker.take();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return events;
}

TEST_F(CatalogueElsewhere, ThePathIsFollowedThroughReplacementRemovalAndReturn) {
  write(path_, 1, "Old");
  ViewerCatalogue catalogue(path_);
  catalogue.open();
  ASSERT_TRUE(catalogue.entry(1));
  EXPECT_EQ("Old", catalogue.entry(1)->name);

  // Replaced by a file moved over it, as a sync tool does: read from the new one.
  const std::string other = temp_.path() + "/other.sqlite3";
  write(other, 1, "New");
  ASSERT_EQ(0, rename(other.c_str(), path_.c_str()));
  ASSERT_TRUE(catalogue.entry(1));
  EXPECT_EQ("New", catalogue.entry(1)->name);
  EXPECT_EQ((Lines{"the catalogue " + path_ + " was replaced; reading it again"}),
            catalogue.takeLines());
  // And written to: never "read-only" because the old file is gone.
  EXPECT_TRUE(catalogue.saveName(1, "Newer"));
  EXPECT_EQ("Newer", nameIn(path_, 1));
  catalogue.takeLines();

  // Removed: nothing is catalogued; the next save makes the file again.
  const std::string away = temp_.path() + "/away.sqlite3";
  ASSERT_EQ(0, rename(path_.c_str(), away.c_str()));
  EXPECT_FALSE(catalogue.entry(1));
  EXPECT_EQ(
      (Lines{"the catalogue " + path_ + " was removed; the next name saved creates it again"}),
      catalogue.takeLines());
  // Back again before any save: read as it is.
  ASSERT_EQ(0, rename(away.c_str(), path_.c_str()));
  ASSERT_TRUE(catalogue.entry(1));
  EXPECT_EQ("Newer", catalogue.entry(1)->name);
  EXPECT_EQ((Lines{"the catalogue " + path_ + " is there again; reading it"}),
            catalogue.takeLines());

  ASSERT_EQ(0, unlink(path_.c_str()));
  EXPECT_TRUE(catalogue.saveName(2, "Fresh"));
  EXPECT_EQ((Lines{"the catalogue " + path_ + " was removed; the next name saved creates it again",
                   "catalogued 2 as \"Fresh\" in " + path_}),
            catalogue.takeLines());
  EXPECT_EQ("Fresh", nameIn(path_, 2));
  // The file this save made is the one open: nothing more is said.
  EXPECT_TRUE(catalogue.entry(2));
  EXPECT_TRUE(catalogue.takeLines().empty());
}

TEST_F(CatalogueElsewhere, AHeldCatalogueIsWaitedForAndSaidAboutOnce) {
  write(path_, 1, "Held");
  ViewerCatalogue catalogue(path_, true, /*busyWaitMs=*/2000);
  catalogue.open();
  const std::string busy =
      "the catalogue " + path_ + " is busy; waiting up to 2 seconds for the program that holds it";
  {
    Holder holder(path_);
    EXPECT_FALSE(catalogue.entry(1));
    EXPECT_FALSE(catalogue.neighbour(1, Direction::Forward));
    const Lines said = catalogue.takeLines();
    // The wait once, and each failure once: not one line per key.
    ASSERT_EQ(2u, said.size()) << ::testing::PrintToString(said);
    EXPECT_EQ(busy, said[0]);
    EXPECT_EQ("cannot read the catalogue " + path_ +
                  ": another program has been changing it for over 2 seconds; try again",
              said[1]);
    EXPECT_FALSE(catalogue.saveName(1, "Lost"));
    EXPECT_EQ((Lines{"cannot change the catalogue " + path_ +
                     ": another program has been changing it for over 2 seconds; try again"}),
              catalogue.takeLines());
  }
  EXPECT_TRUE(catalogue.saveName(1, "Free"));
  EXPECT_EQ("Free", nameIn(path_, 1));
  catalogue.takeLines();
  // Once a request went through, the next wait is said again.
  Holder again(path_);
  EXPECT_FALSE(catalogue.entry(1));
  EXPECT_EQ(busy, catalogue.takeLines().at(0));
}

TEST_F(CatalogueElsewhere, TheWorkerSaysTheWaitAtOnceAndSavesWhenTheFileIsFree) {
  write(path_, 1, "Held");
  ViewerCatalogue catalogue(path_, true, /*busyWaitMs=*/20000);
  CatalogueWorker worker(catalogue);
  auto holder = std::make_unique<Holder>(path_);
  worker.post(saveRequest(1, "Typed"));

  // The wait is told while it lasts.
  const std::vector<CatalogueWorker::Event> events = firstEvents(worker);
  ASSERT_EQ(1u, events.size());
  ASSERT_TRUE(events[0].line);
  EXPECT_NE(std::string::npos, events[0].line->find("is busy")) << *events[0].line;
  EXPECT_TRUE(worker.busy());

  holder.reset();
  std::optional<CatalogueWorker::Answer> answer;
  for (const CatalogueWorker::Event& event : eventsUntil(worker, 1)) {
    if (event.answer) answer = event.answer;
  }
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  ASSERT_TRUE(answer->entry);
  EXPECT_EQ("Typed", answer->entry->name);
  EXPECT_EQ("Typed", nameIn(path_, 1));
}

TEST_F(CatalogueElsewhere, RequestsQueuedDuringOneHoldShareItsWait) {
  write(path_, 1, "Held");
  constexpr int kWaitMs = 2000;
  ViewerCatalogue catalogue(path_, true, kWaitMs);
  CatalogueWorker worker(catalogue);
  {
    // Three saves, a title and a ] queued behind one another: one wait for them all, not five.
    Holder holder(path_);
    const auto start = Clock::now();
    worker.post(saveRequest(1, "One"));
    worker.post(saveRequest(2, "Two"));
    CatalogueWorker::Request title;
    title.key = 3;
    worker.post(title);
    worker.post(saveRequest(3, "Three"));
    CatalogueWorker::Request step;
    step.kind = CatalogueWorker::Kind::Step;
    step.key = 1;
    worker.post(step);
    const std::vector<CatalogueWorker::Event> events = eventsUntil(worker, 5);
    const auto took = Clock::now() - start;
    Lines lines;
    int answered = 0;
    int failedSaves = 0;
    for (const CatalogueWorker::Event& event : events) {
      if (event.line) lines.push_back(*event.line);
      if (!event.answer) continue;
      ++answered;
      failedSaves += event.answer->request.kind == CatalogueWorker::Kind::Save && !event.answer->ok;
    }
    EXPECT_EQ(5, answered);
    EXPECT_EQ(3, failedSaves);
    EXPECT_LT(took, std::chrono::milliseconds(2 * kWaitMs)) << "each request waited on its own";
    // The wait once, and each kind of failure once.
    EXPECT_EQ((Lines{"the catalogue " + path_ +
                         " is busy; waiting up to 2 seconds for the program that holds it",
                     "cannot change the catalogue " + path_ +
                         ": another program has been changing it for over 2 seconds; try again",
                     "cannot read the catalogue " + path_ +
                         ": another program has been changing it for over 2 seconds; try again"}),
              lines);
  }
  EXPECT_EQ("Held", nameIn(path_, 1));

  // Asked for after that wait was over: a hold of its own, said again, and the saves queued
  // during it go through together once the file is free.
  auto holder = std::make_unique<Holder>(path_);
  worker.post(saveRequest(1, "Later"));
  worker.post(saveRequest(2, "Also"));
  const std::vector<CatalogueWorker::Event> events = firstEvents(worker);
  ASSERT_EQ(1u, events.size());
  ASSERT_TRUE(events[0].line);
  EXPECT_NE(std::string::npos, events[0].line->find("is busy")) << *events[0].line;
  holder.reset();
  int saved = 0;
  for (const CatalogueWorker::Event& event : eventsUntil(worker, 2)) {
    if (event.answer) saved += event.answer->ok;
  }
  EXPECT_EQ(2, saved);
  EXPECT_EQ("Later", nameIn(path_, 1));
  EXPECT_EQ("Also", nameIn(path_, 2));
}

TEST_F(CatalogueElsewhere, QuittingGivesUpReadsButNotASave) {
  write(path_, 1, "Held");
  ViewerCatalogue catalogue(path_, true, /*busyWaitMs=*/20000);
  {
    CatalogueWorker worker(catalogue);
    Holder holder(path_);
    CatalogueWorker::Request title;
    title.key = 1;
    worker.post(title);
    const auto start = Clock::now();
    while (worker.take().empty() && Clock::now() - start < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.finish();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "quitting waited for a read";
  }
  CatalogueWorker worker(catalogue);
  auto holder = std::make_unique<Holder>(path_);
  CatalogueWorker::Request save;
  save.kind = CatalogueWorker::Kind::Save;
  save.key = 1;
  save.name = "Kept";
  worker.post(save);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.reset();
  });
  worker.finish();
  release.join();
  EXPECT_EQ("Kept", nameIn(path_, 1)) << "the name typed was lost by quitting";
}

TEST_F(CatalogueElsewhere, ANameChangedElsewhereWhileTheEditorWasOpenIsSaidAbout) {
  struct Case {
    const char* what;
    std::optional<std::string> before;     // the name when the editor opened; none: not catalogued
    std::optional<std::string> meanwhile;  // what another program made of it; none: removed
    std::string typed;
    std::string said;  // {K} and {C} stand for the key and the file
  };
  const Case cases[] = {
      {"renamed", "Kepler's Rest", "X", "Y",
       "Kepler's Rest was renamed \"X\" meanwhile; now \"Y\""},
      {"named", std::nullopt, "X", "Y", "7 was named \"X\" meanwhile; now \"Y\""},
      {"name taken away", "Kepler's Rest", "", "Y",
       "Kepler's Rest lost its name meanwhile; now \"Y\""},
      {"removed", "Kepler's Rest", std::nullopt, "Y",
       "Kepler's Rest was removed from the catalogue meanwhile; catalogued again as \"Y\""},
      {"renamed as typed: nothing lost", "Kepler's Rest", "Y", "Y", "catalogued 7 as \"Y\" in {C}"},
      {"untouched", "Kepler's Rest", "Kepler's Rest", "Y", "catalogued 7 as \"Y\" in {C}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(path_.c_str());
    if (c.before) write(path_, 7, *c.before);
    ViewerCatalogue catalogue(path_);
    catalogue.open();
    const NamingStart opened = catalogue.startNaming(7);
    ASSERT_TRUE(opened.read);
    if (c.meanwhile) {
      write(path_, 7, *c.meanwhile);
    } else {
      Catalogue other;
      std::string reason;
      std::vector<int32_t> missing;
      ASSERT_TRUE(other.open(path_, CatalogueAccess::Write, reason));
      ASSERT_TRUE(other.remove({7}, missing, reason));
    }
    catalogue.takeLines();
    EXPECT_TRUE(catalogue.saveName(7, c.typed, opened));
    std::string said = c.said;
    if (const auto at = said.find("{C}"); at != std::string::npos) said.replace(at, 3, path_);
    EXPECT_EQ((Lines{said}), catalogue.takeLines());
    EXPECT_EQ(c.typed, nameIn(path_, 7));
  }
}

}  // namespace
}  // namespace orvane
