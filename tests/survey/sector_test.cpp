// The sector's arithmetic: which key each hex holds, the sizes read from the command line, and
// the refusal of a sector that would run past the last key.
#include "orvane/survey/sector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvane {
namespace {

// One case: a sector's first key and size, a hex inside it, the key that hex must hold, and the
// hex's four-digit number.
struct HexCase {
  int32_t first;
  SectorSize size;
  Hex hex;
  int32_t key;
  const char* number;
};

// The key is first + (column - 1) * rows + (row - 1). For first 1765500000, size 8x10 and hex 3,4,
// that is 2 * 10 + 3 = 23 past the first key, so 1765500023.
TEST(Sector, KeysRunDownEachColumnThenAcross) {
  const HexCase cases[] = {
      {1765500000, {1, 1}, {1, 1}, 1765500000, "0101"},
      {0, {1, 5}, {1, 5}, 4, "0105"},  // one column: the keys run down it
      {0, {6, 1}, {6, 1}, 5, "0601"},  // one row: each column holds one key
      {1765500000, {8, 10}, {3, 4}, 1765500023, "0304"},
      {1765500000, {8, 10}, {8, 10}, 1765500079, "0810"},
      {-2147483648, {99, 99}, {1, 1}, -2147483648, "0101"},
      {-2147483648, {99, 99}, {2, 1}, -2147483549, "0201"},
      {-2147483648, {99, 99}, {99, 99}, -2147473848, "9999"},
      {-5, {3, 3}, {2, 3}, 0, "0203"},                          // the keys cross zero
      {2147483647 - 79, {8, 10}, {8, 10}, 2147483647, "0810"},  // the last key, exactly
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + sectorSizeText(c.size) + " hex " + c.number);
    // Each case must pass the refusal check before a sector is built from it.
    ASSERT_EQ(Sector::refusal(c.first, c.size), "");
    const Sector sector(c.first, c.size);
    // The number is the column then the row, two digits each: hex 3,4 gives "0304".
    EXPECT_EQ(hexNumber(c.hex), c.number);
    EXPECT_EQ(sector.keyOf(c.hex), c.key);
    // hexOf is the inverse of keyOf, and it is empty for a key outside the sector.
    const std::optional<Hex> back = sector.hexOf(c.key);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.hex);
  }
}

// Every key of a sector maps to one hex and back, in hex order, and no key outside it does.
TEST(Sector, HexOrderIsKeyOrder) {
  for (const SectorSize size : {SectorSize{1, 1}, SectorSize{1, 7}, SectorSize{7, 1},
                                SectorSize{8, 10}, SectorSize{99, 99}}) {
    SCOPED_TRACE(sectorSizeText(size));
    const Sector sector(1000, size);
    EXPECT_EQ(sector.range().first(), 1000);
    // The count is columns times rows. At most 99 * 99 = 9801, so the int product cannot overflow.
    EXPECT_EQ(sector.range().count(), static_cast<uint64_t>(size.columns * size.rows));
    // want moves one key per hex in column-major order. After the loops it is one past the
    // sector's last key.
    int32_t want = 1000;
    for (int column = 1; column <= size.columns; ++column) {
      for (int row = 1; row <= size.rows; ++row) {
        ASSERT_EQ(sector.keyOf({column, row}), want);
        ASSERT_EQ(sector.hexOf(want), (Hex{column, row}));
        ++want;
      }
    }
    EXPECT_FALSE(sector.hexOf(999).has_value());
    EXPECT_FALSE(sector.hexOf(want).has_value());
    // Columns and rows count from 1. These three hexes lie just outside the edges.
    EXPECT_FALSE(sector.contains({0, 1}));
    EXPECT_FALSE(sector.contains({1, size.rows + 1}));
    EXPECT_FALSE(sector.contains({size.columns + 1, 1}));
  }
}

TEST(Sector, RefusesASectorPastTheLastKey) {
  // A 1x1 sector uses only its first key, so it may start on the last key.
  EXPECT_EQ(Sector::refusal(2147483647, {1, 1}), "");
  EXPECT_EQ(Sector::refusal(2147483647 - 79, {8, 10}), "");
  // From 2147483569, keys up to 2147483647 leave 79, but 8x10 needs 80.
  EXPECT_EQ(Sector::refusal(2147483647 - 78, {8, 10}),
            "a sector of 8x10 hexes from key 2147483569 runs past the last key, 2147483647; "
            "80 keys are needed and 79 are left");
  EXPECT_EQ(Sector::refusal(2147483647, {1, 2}),
            "a sector of 1x2 hexes from key 2147483647 runs past the last key, 2147483647; "
            "2 keys are needed and 1 is left");
  EXPECT_NE(Sector::refusal(2147483647, {99, 99}), "");
  // The most negative first key leaves room for even the largest size.
  EXPECT_EQ(Sector::refusal(-2147483648, {99, 99}), "");
}

TEST(Sector, ReadsSizes) {
  const struct {
    const char* text;
    int columns, rows;
  } good[] = {{"8x10", 8, 10}, {"1x1", 1, 1},     {"99x99", 99, 99},
              {"1x99", 1, 99}, {"32x40", 32, 40}, {"05x7", 5, 7}};
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    SectorSize size;
    EXPECT_EQ(readSectorSize(c.text, size), "");
    EXPECT_EQ(size.columns, c.columns);
    EXPECT_EQ(size.rows, c.rows);
  }
  // A size must be exactly digits, 'x', digits, each part from 1 to 99. "05x7" passes, but a third
  // digit ("007x7") is refused.
  for (const char* text :
       {"", "x", "8", "8x", "x10", "0x10", "8x0", "100x1", "1x100", "8X10", "8x10x2", " 8x10",
        "8x10 ", "+8x10", "-1x5", "8*10", "007x7", "8 x 10", "8x1e1"}) {
    SCOPED_TRACE(text);
    // A refused size must leave this starting value 3x4 untouched.
    SectorSize size{3, 4};
    EXPECT_EQ(readSectorSize(text, size),
              "'" + std::string(text) +
                  "' is not a sector size; a size is CxR, from 1 to 99 columns and 1 to 99 rows "
                  "(8x10, say)");
    EXPECT_EQ(size.columns, 3);
    EXPECT_EQ(size.rows, 4);
  }
}

}  // namespace
}  // namespace orvane
