// Every range table covers every possible roll exactly once, and the threshold tables climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tables_planet.h"
#include "tables_star.h"
#include "tables_system.h"

namespace orvane::tables {
namespace {

// The rows' ranges, sorted, must run from `lo` to `hi` with no gap and no overlap.
void expectCovers(std::vector<Range> ranges, int32_t lo, int32_t hi, const std::string& name) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(ranges.empty());
  std::sort(ranges.begin(), ranges.end(), [](Range a, Range b) { return a.lo < b.lo; });
  EXPECT_EQ(lo, ranges.front().lo);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].lo, ranges[i].hi) << "row " << i;
    if (i > 0) {
      EXPECT_EQ(static_cast<int64_t>(ranges[i - 1].hi) + 1, ranges[i].lo) << "after row " << i - 1;
    }
  }
  EXPECT_EQ(hi, ranges.back().hi);
}

template <class Table>
std::vector<Range> ranges(const Table& table) {
  std::vector<Range> out;
  for (const auto& row : table) out.push_back(row.range);
  return out;
}

template <class Table>
std::vector<Range> rangesOfClass(const Table& table, char starClass) {
  std::vector<Range> out;
  for (const auto& row : table) {
    if (row.starClass == starClass) out.push_back(row.range);
  }
  return out;
}

TEST(Tables, RangeTablesCoverEveryRoll) {
  expectCovers(ranges(kClassRolls), kLowest, kHighest, "class roll");
  expectCovers(ranges(kStellarTypes), kLowest, kHighest, "stellar type");
  expectCovers(ranges(kBrightnessColumns), kLowest, kHighest, "brightness column");
  expectCovers(ranges(kStellarTypeColumns), kLowest, kHighest, "stellar type column");
  expectCovers(ranges(kPositionColumns), kLowest, kHighest, "position column");
  expectCovers(ranges(kSatelliteTypes), 1, 100, "satellite type");
  expectCovers(ranges(kEnvironment), kLowest, kHighest, "environment band");
  for (char c : std::string("OBAFGKMNS")) {
    expectCovers(rangesOfClass(kSatelliteCounts, c), 1, 100, std::string("slot count ") + c);
  }
  for (char c : std::string("FGKM")) {
    expectCovers(rangesOfClass(kEcospheres, c), 1, 100, std::string("ecosphere ") + c);
  }
}

TEST(Tables, ThresholdTablesClimb) {
  for (std::size_t i = 1; i < kMasses.size(); ++i) {
    EXPECT_LT(kMasses[i - 1].range.bound, kMasses[i].range.bound) << "mass row " << i;
    EXPECT_LT(kMasses[i - 1].massVsSol, kMasses[i].massVsSol) << "mass row " << i;
  }
  // The size bands end open: every d has a row.
  EXPECT_LT(kRockSizes[0].range.bound, kRockSizes[1].range.bound);
  EXPECT_LT(kRockSizes[1].range.bound, kRockSizes[2].range.bound);
  EXPECT_EQ(std::numeric_limits<double>::infinity(), kRockSizes.back().range.bound);
  EXPECT_EQ(std::numeric_limits<double>::infinity(), kGasGiantSizes.back().range.bound);
  for (std::size_t i = 1; i < kGravities.size(); ++i) {
    EXPECT_LT(kGravities[i - 1].range.bound, kGravities[i].range.bound) << "gravity row " << i;
    EXPECT_LT(kGravities[i - 1].baseGravity, kGravities[i].baseGravity) << "gravity row " << i;
  }
}

// The branch-free search must pick the very row the row-by-row search picks, at and around every
// bound, past the last one and for a key that compares with nothing.
TEST(Tables, AscendingSearchFindsTheSameRowAsTheRowByRowSearch) {
  std::vector<double> keys = {-1e300, 0.0, 1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
  for (const GravityRow& row : kGravities) {
    keys.insert(keys.end(), {row.range.bound - 0.5, row.range.bound, row.range.bound + 0.5});
  }
  for (const MassRow& row : kMasses) {
    keys.insert(keys.end(), {row.range.bound * 0.99, row.range.bound, row.range.bound * 1.01});
  }
  for (const RockSizeRow& row : kRockSizes) {
    keys.insert(keys.end(), {row.range.bound - 0.5, row.range.bound, row.range.bound + 0.5});
  }
  for (const GasGiantSizeRow& row : kGasGiantSizes) {
    keys.insert(keys.end(), {row.range.bound - 0.5, row.range.bound, row.range.bound + 0.5});
  }
  for (double key : keys) {
    EXPECT_EQ(lookup(kGravities, key), lookupAscending(kGravities, key)) << "gravity key " << key;
    EXPECT_EQ(lookup(kMasses, key), lookupAscending(kMasses, key)) << "mass key " << key;
    EXPECT_EQ(lookup(kRockSizes, key), lookupAscending(kRockSizes, key)) << "rock key " << key;
    EXPECT_EQ(lookup(kGasGiantSizes, key), lookupAscending(kGasGiantSizes, key)) << "gas " << key;
  }
  struct Unsorted {
    Below range;
  };
  constexpr std::array<Unsorted, 2> unsorted{{{{2.0}}, {{1.0}}}};
  EXPECT_FALSE(boundsAscend(unsorted));
}

// The indexes answer every key as the row-by-row search does: inside their range, at its edges
// and far outside it (where they fall back to that search), for every class letter and beyond.
TEST(Tables, IndexedTablesFindTheSameRowAsTheRowByRowSearch) {
  std::vector<int32_t> keys = {kLowest, kLowest + 1, -1000, kHighest - 1, kHighest};
  for (int32_t key = -150; key <= 450; ++key) keys.push_back(key);
  for (int32_t key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(lookup(kClassRolls, key), kClassByRoll.find(key));
    EXPECT_EQ(lookup(kStellarTypes, key), kStellarTypeByFace.find(key));
    EXPECT_EQ(lookup(kBrightnessColumns, key), kBrightnessColumnByDigit.find(key));
    EXPECT_EQ(lookup(kStellarTypeColumns, key), kStellarTypeColumnByType.find(key));
    EXPECT_EQ(lookup(kSatelliteTypes, key), kSatelliteTypeByRoll.find(key));
    EXPECT_EQ(lookup(kEnvironment, key), kEnvironmentByRoll.find(key));
    for (int c = 0; c < 256; ++c) {
      const char starClass = static_cast<char>(c);
      ASSERT_EQ(lookup(kSatelliteCounts, starClass, key),
                kSatelliteCountsByRoll.find(starClass, key))
          << "class " << c;
      ASSERT_EQ(lookup(kEcospheres, starClass, key), kEcospheresByRoll.find(starClass, key))
          << "class " << c;
    }
  }
  for (int c = 0; c < 256; ++c) {
    const char starClass = static_cast<char>(c);
    EXPECT_EQ(lookupClass(kProperties, starClass), kPropertiesByClass.find(starClass)) << c;
    EXPECT_EQ(lookupClass(kOrbitMultipliers, starClass), kOrbitMultipliersByClass.find(starClass))
        << c;
  }
}

// The gravity row found from the product's thousands is the row the row-by-row search finds:
// at every bound, one step of a double either side of it, at the products slots really have,
// and outside the table.
TEST(Tables, GravityRowByThousandsMatchesTheRowByRowSearch) {
  std::vector<double> products = {0.0,
                                  -0.0,
                                  -1.0,
                                  1e-300,
                                  0.5,
                                  999.9999,
                                  1000.0,
                                  900000.0,
                                  900000.5,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
  for (int32_t t = 0; t <= 901; ++t) {
    const double thousand = 1000.0 * t;
    products.insert(products.end(),
                    {thousand, std::nextafter(thousand, 0.0), std::nextafter(thousand, 1e9),
                     thousand + 0.5, thousand - 0.5});
  }
  // Rounded circumference x 10^exponent x density, as the gravity stage forms them.
  const double powers[] = {1, 1e3, 1e4, 1e5};
  for (double power : powers) {
    for (int ceiling = 0; ceiling <= 40; ++ceiling) {
      for (int roll = 2; roll <= 60; ++roll) {
        products.push_back(power * ceiling * (roll * 0.1));
        products.push_back(power * ceiling * (roll * 0.02));
      }
    }
  }
  for (double product : products) {
    ASSERT_EQ(lookup(kGravities, product), gravityRow(product)) << std::hexfloat << product;
  }
}

TEST(Tables, EveryStarClassHasFiguresWhereItCanLand) {
  for (const PropertyRow& row : kProperties) {
    SCOPED_TRACE(row.starClass);
    for (int32_t colour : row.colourIndex) {
      EXPECT_GE(colour, 0);
      EXPECT_LT(colour, static_cast<int32_t>(kColourDescriptions.size()));
    }
    const bool colourOnly = row.starClass == 'N' || row.starClass == 'S';
    for (int type = 1; type <= 5; ++type) {
      // 'K' and 'M' roll their type again on 4, so they have no figures for it.
      const bool expectFigures =
          !colourOnly && !((row.starClass == 'K' || row.starClass == 'M') && type == 4);
      for (const Figures& figures : row.figures[type - 1]) {
        EXPECT_EQ(expectFigures, figures.known) << "type " << type;
        if (figures.known) {
          EXPECT_GT(figures.radiusVsSol, 0.0);
        }
      }
    }
  }
  // Every class the class roll yields, bar the phenomenon and the cluster, has a row.
  for (const ClassRow& row : kClassRolls) {
    const bool listed =
        std::any_of(kProperties.begin(), kProperties.end(),
                    [&](const PropertyRow& p) { return p.starClass == row.starClass; });
    EXPECT_EQ(row.kind == CentreKind::Star, listed) << row.starClass;
  }
}

}  // namespace
}  // namespace orvane::tables
