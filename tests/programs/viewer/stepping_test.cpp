// N and Shift+N without a window: the step planned from a key, the messages at the ends, and the
// search that runs off the drawing thread, against keys checked one by one.
#include "app/stepping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "app/match_search.h"

namespace orvane {
namespace {

// The two ends of the key space: int32_t's minimum and maximum.
constexpr int32_t kFirst = std::numeric_limits<int32_t>::min();
constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
using Kind = StepPlan::Kind;

TEST(Stepping, PlansFromTheShownKey) {
  struct Case {
    const char* name;
    Kind kind;
    int32_t key;
    int64_t first;
    uint64_t count;
    int32_t shown;
    Direction direction;
    bool filtered;
  };
  const auto F = Direction::Forward;
  const auto B = Direction::Backward;
  // Unfiltered steps are plain plus or minus one, across zero like anywhere else. A filtered step
  // searches from the neighbour to the end: forward from 5 covers 6 to kLast, which is kLast - 5
  // keys, and back from 5 covers kFirst to 4, which is 2^31 + 5 keys. At either end there is no
  // neighbour, filtered or not, so the plan is NothingFurther rather than an empty range.
  const Case cases[] = {
      {"next key", Kind::Show, 6, 0, 0, 5, F, false},
      {"key before", Kind::Show, 4, 0, 0, 5, B, false},
      {"across zero", Kind::Show, -1, 0, 0, 0, B, false},
      {"after the last key", Kind::NothingFurther, 0, 0, 0, kLast, F, false},
      {"before the first key", Kind::NothingFurther, 0, 0, 0, kFirst, B, false},
      {"filtered, forward", Kind::Search, 0, 6, uint64_t{kLast} - 5, 5, F, true},
      {"filtered, back", Kind::Search, 0, kFirst, uint64_t{1} << 31 | 5, 5, B, true},
      {"filtered, back from the second key", Kind::Search, 0, kFirst, 1, kFirst + 1, B, true},
      {"filtered, forward to the last key", Kind::Search, 0, kLast, 1, kLast - 1, F, true},
      {"filtered, at the last key", Kind::NothingFurther, 0, 0, 0, kLast, F, true},
      {"filtered, at the first key", Kind::NothingFurther, 0, 0, 0, kFirst, B, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepPlan plan = planStep(c.shown, c.direction, c.filtered);
    EXPECT_EQ(c.kind, plan.kind);
    if (c.kind == Kind::Show) {
      EXPECT_EQ(c.key, plan.key);
    }
    if (c.kind == Kind::Search) {
      EXPECT_EQ(c.first, plan.range.first());
      EXPECT_EQ(c.count, plan.range.count());
    }
  }
  // startRange(k) runs from k itself to the last key. From 0 that is 2^31 keys, from kLast one
  // key, and from kFirst all 2^32, which is why the count is 64-bit.
  EXPECT_EQ(0, startRange(0).first());
  EXPECT_EQ(uint64_t{1} << 31, startRange(0).count());
  EXPECT_EQ(uint64_t{1}, startRange(kLast).count());
  EXPECT_EQ(uint64_t{1} << 32, startRange(kFirst).count());
}

TEST(Stepping, SaysWhyThereIsNothingFurther) {
  EXPECT_EQ("2147483647 is the last key; there is nothing further",
            nothingFurtherMessage(kLast, Direction::Forward));
  EXPECT_EQ("-2147483648 is the first key; there is nothing further back",
            nothingFurtherMessage(kFirst, Direction::Backward));
  EXPECT_EQ("no system after key 12 passes the filters; there is nothing further",
            nothingFurtherMessage(12, Direction::Forward));
  EXPECT_EQ("no system before key -3 passes the filters; there is nothing further back",
            nothingFurtherMessage(-3, Direction::Backward));
  // When nothing passes from a start key onward, the message names both the start key and the last
  // key.
  EXPECT_EQ("no system from key 0 to the last key, 2147483647, passes the filters",
            nothingFoundMessage(0));
  // The title shows the percentage to one decimal: 500 of 2000 is 25.0%.
  EXPECT_EQ("Orvane - searching forward: 500 of 2000 keys (25.0%)",
            searchingTitle("Orvane", Direction::Forward, 500, 2000));
}

TEST(Stepping, TheWindowCountsASearchInMillions) {
  struct Case {
    Direction direction;
    uint64_t done;
    uint64_t total;
    const char* line;
  };
  // Both counts are in millions. The done count is rounded down to one decimal: 1,234,567,890
  // shows as 1,234.5, not 1,234.6. The total is a whole number with thousands separators and
  // rounds to nearest: 2,147,483,648 shows as 2,147 and 4,294,967,296 as 4,295.
  const Case cases[] = {
      {Direction::Forward, 8'400'000, 2'147'483'648u, "searching forward: 8.4 M of 2,147 M keys"},
      // Never more than is done: 99,999 keys are not yet a tenth of a million.
      {Direction::Forward, 99'999, 1'000'000, "searching forward: 0.0 M of 1 M keys"},
      {Direction::Backward, 1'234'567'890, 4'294'967'296u,
       "searching back: 1,234.5 M of 4,295 M keys"},
      {Direction::Backward, 0, 400'000, "searching back: 0.0 M of 0 M keys"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.line, searchingLine(c.direction, c.done, c.total));
  }
}

// The nearest passing key, walked one key at a time (the answer must be close by).
int32_t walkTo(int32_t from, bool includeFrom, Direction direction, const Filter& filter) {
  // One Star is reused, with only its outline rolled for each key before matching. The loop has no
  // bound, so each case needs a passing key within reach in its direction.
  Star star;
  const int32_t step = direction == Direction::Forward ? 1 : -1;
  // includeFrom decides whether the start key itself may be the answer.
  for (int32_t key = includeFrom ? from : from + step;; key += step) {
    star.rollOutline(key);
    if (filter.matches(star)) return key;
  }
}

TEST(Stepping, FindsTheNearestPassingKeyEitherWay) {
  Filter classG;
  classG.classes = "G";
  Filter earthlike;
  earthlike.traits = kEarthlike;
  earthlike.countWorlds = true;
  struct Case {
    const char* name;
    int32_t from;
    bool includeFrom;
    Direction direction;
    const Filter* filter;
  };
  const auto F = Direction::Forward;
  const auto B = Direction::Backward;
  // 506 and 852 are neighbouring earthlike keys, used again by the background search test below.
  // 507 fails, so starting there with the start included still has to find a later key.
  const Case cases[] = {
      {"a frequent class, forward", -7000, false, F, &classG},
      {"a frequent class, back", 20, false, B, &classG},
      {"a rare world, forward", 506, false, F, &earthlike},
      {"a rare world, back", 852, false, B, &earthlike},
      {"a rare world, the start key itself", 506, true, F, &earthlike},
      {"a rare world, from a start key that fails", 507, true, F, &earthlike},
  };
  // With two jobs, findMatch must still return the nearest key, the same one the one-key-at-a-time
  // walk finds.
  ScanControl control;
  control.jobs = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // end starts as Stopped, so reading Complete afterwards shows that findMatch set it.
    ScanEnd end = ScanEnd::Stopped;
    EXPECT_EQ(walkTo(c.from, c.includeFrom, c.direction, *c.filter),
              findMatch(c.from, c.includeFrom, c.direction, *c.filter, control, end));
    EXPECT_EQ(ScanEnd::Complete, end);
  }
  // Nothing beyond the last key.
  ScanEnd end = ScanEnd::Stopped;
  // Starting at an end and excluding that key leaves nothing to scan, so there is no result.
  EXPECT_FALSE(findMatch(kLast, false, F, classG, control, end));
  EXPECT_FALSE(findMatch(kFirst, false, B, classG, control, end));
}

// Waits up to 60 s for `done`; false if it never holds.
template <class Condition>
bool eventually(Condition done) {
  // Polls every 10 ms against a steady clock, so a search that never finishes fails the test after
  // 60 s instead of hanging it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(Stepping, TheSearchRunsAsideReportsProgressAndStops) {
  // Nothing passes: the scan would run through every key.
  Filter none;
  none.traits = kSentient;
  none.countWorlds = true;
  none.minWorlds = 2;
  MatchSearch search;
  // The count given here, startRange(0)'s 2^31, is what keysTotal() reports. The range is large
  // enough that the search is still running when it is checked.
  search.start(0, true, Direction::Forward, startRange(0).count(), none, 2);
  EXPECT_TRUE(search.running());
  EXPECT_EQ(uint64_t{1} << 31, search.keysTotal());
  ASSERT_TRUE(eventually([&] { return search.keysDone() > 0; }));
  EXPECT_FALSE(search.take()) << "no outcome while it runs";
  // After stop() the search is no longer running, and take() gives no outcome.
  search.stop();
  EXPECT_FALSE(search.running());
  EXPECT_FALSE(search.take());

  Filter earthlike;
  earthlike.traits = kEarthlike;
  earthlike.countWorlds = true;
  // Forward from 506, excluding it, the first passing key within 1000 keys is 852. The search then
  // ends by itself, so running() is false once the outcome is taken.
  search.start(506, false, Direction::Forward, 1000, earthlike, 2);
  std::optional<MatchSearch::Outcome> outcome;
  ASSERT_TRUE(eventually([&] { return (outcome = search.take()).has_value(); }));
  EXPECT_EQ(852, outcome->key);
  EXPECT_FALSE(search.running());
  search.start(852, false, Direction::Backward, 1000, earthlike, 2);
  ASSERT_TRUE(eventually([&] { return (outcome = search.take()).has_value(); }));
  EXPECT_EQ(506, outcome->key);
  // Back from the first passing key: every key down to the first would be scanned. Starting
  // another search stops this one; the destructor stops the last.
  search.start(506, false, Direction::Backward, 1000, earthlike, 2);
  EXPECT_TRUE(search.running());
  // This start replaces the backward search still running, and the outcome taken is the new
  // search's: forward from 0, with 0 included, the first passing key is 506.
  search.start(0, true, Direction::Forward, 1000, earthlike, 2);
  ASSERT_TRUE(eventually([&] { return (outcome = search.take()).has_value(); }));
  EXPECT_EQ(506, outcome->key);
  search.start(506, false, Direction::Backward, 1000, earthlike, 2);
}

}  // namespace
}  // namespace orvane
