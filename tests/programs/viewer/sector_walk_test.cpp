// Moving about a sector without a window: each key's neighbours and the sector's edges, the steps
// through the hexes that pass, checked against a plain walk over the sector's keys, and the title.
#include "app/sector_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvane/generation/star.h"

namespace orvane {
namespace {

TEST(SectorWalk, MovesToTheNeighbourOrSaysWhyNot) {
  const Sector sector(1000, {3, 4});  // columns hold keys 1000-1003, 1004-1007, 1008-1011
  const struct {
    Hex from;
    HexMove move;
    int32_t key;      // 0: no move
    const char* why;  // when there is none
  } cases[] = {
      {{1, 1}, HexMove::Down, 1001, ""},
      {{1, 2}, HexMove::Up, 1000, ""},
      {{1, 1}, HexMove::Right, 1004, ""},
      {{2, 3}, HexMove::Left, 1002, ""},
      {{2, 4}, HexMove::Right, 1011, ""},
      {{1, 1}, HexMove::Up, 0, "hex 0101 is in the sector's top row; there is no hex above it"},
      {{2, 4},
       HexMove::Down,
       0,
       "hex 0204 is in the sector's bottom row; there is no hex below it"},
      {{1, 3},
       HexMove::Left,
       0,
       "hex 0103 is in the sector's first column; there is no hex to its left"},
      {{3, 2},
       HexMove::Right,
       0,
       "hex 0302 is in the sector's last column; there is no hex to its right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hexNumber(c.from) + " " + std::to_string(static_cast<int>(c.move)));
    const SectorStep step = moveInSector(sector, sector.keyOf(c.from), c.move);
    if (c.key == 0) {
      EXPECT_FALSE(step.key);
      EXPECT_EQ(c.why, step.why);
    } else {
      EXPECT_EQ(c.key, step.key.value_or(0));
      EXPECT_EQ("", step.why);
    }
  }
  // A sector of one hex has an edge on every side.
  const Sector one(5, {1, 1});
  for (HexMove move : {HexMove::Up, HexMove::Down, HexMove::Left, HexMove::Right}) {
    EXPECT_FALSE(moveInSector(one, 5, move).key);
  }
  const SectorStep outside = moveInSector(sector, 999, HexMove::Down);
  EXPECT_FALSE(outside.key);
  EXPECT_EQ(
      "key 999 is not in the sector of 3x4 hexes from key 1000; W, A, S, D, N and "
      "Shift+N move only within it",
      outside.why);
}

// Walked hex by hex with N, then back with Shift+N, the steps visit exactly the keys of the
// sector whose systems pass, in order, and stop at the sector's ends.
TEST(SectorWalk, StepsThroughThePassingHexesAndStopsAtTheEnds) {
  const Sector sector(-40, {9, 9});
  Filter filter;
  filter.minSlots = 6;
  std::vector<int32_t> passing;
  for (int64_t key = sector.first(); key < sector.first() + int64_t(sector.hexCount()); ++key) {
    Star star;
    star.regenerate(static_cast<int32_t>(key), nullptr);
    if (filter.matches(star)) passing.push_back(static_cast<int32_t>(key));
  }
  ASSERT_GE(passing.size(), 3u);
  ASSERT_NE(passing.front(), sector.first()) << "pick a sector whose first hex fails";

  std::vector<int32_t> forward;
  int32_t shown = sector.first();
  for (SectorStep step; (step = stepInSector(sector, shown, Direction::Forward, filter)).key;) {
    forward.push_back(*step.key);
    shown = *step.key;
  }
  EXPECT_EQ(passing, forward);
  const SectorStep pastLast = stepInSector(sector, shown, Direction::Forward, filter);
  if (shown != sector.keyOf({9, 9})) {
    EXPECT_EQ("no hex after " + hexNumber(*sector.hexOf(shown)) +
                  " in the sector passes the filters; there is nothing further",
              pastLast.why);
  }
  std::vector<int32_t> backward{shown};
  for (SectorStep step; (step = stepInSector(sector, shown, Direction::Backward, filter)).key;) {
    backward.insert(backward.begin(), *step.key);
    shown = *step.key;
  }
  EXPECT_EQ(passing, backward);
  EXPECT_EQ("no hex before " + hexNumber(*sector.hexOf(passing.front())) +
                " in the sector passes the filters; there is nothing further back",
            stepInSector(sector, passing.front(), Direction::Backward, filter).why);

  // Without filters every hex passes: one key at a time, up to the last hex and no further.
  const Filter none;
  EXPECT_EQ(sector.first() + 1,
            stepInSector(sector, sector.first(), Direction::Forward, none).key.value_or(0));
  EXPECT_EQ("hex 0909 is the sector's last hex; there is nothing further",
            stepInSector(sector, sector.keyOf({9, 9}), Direction::Forward, none).why);
  EXPECT_EQ("hex 0101 is the sector's first hex; there is nothing further back",
            stepInSector(sector, sector.first(), Direction::Backward, none).why);
  EXPECT_FALSE(stepInSector(sector, 1000, Direction::Forward, none).key);
}

TEST(SectorWalk, TheTitleNamesTheHexShown) {
  const Sector sector(1765500000, {8, 10});
  EXPECT_EQ("Orvane - hex 0304 (1765500023)", sectorTitle("Orvane", sector, 1765500023));
  EXPECT_EQ("Orvane - hex 0101 (1765500000)", sectorTitle("Orvane", sector, 1765500000));
  EXPECT_EQ("Orvane", sectorTitle("Orvane", sector, 1765500080));
}

}  // namespace
}  // namespace orvane
