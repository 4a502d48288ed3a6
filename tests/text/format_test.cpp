/*
 * Checks two text helpers against plain expectations: formatted must give exactly what printf
 * gives at any output length, and counted writes a number and its noun, adding an s for every
 * count but 1.
 */
#include "orvane/text/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvane::text::counted;
using orvane::text::formatted;

TEST(Format, WritesWhatPrintfWritesAtAnyLength) {
  EXPECT_EQ("key 7, class G, 0.50", formatted("key %d, class %c, %.2f", 7, 'G', 0.5));
  EXPECT_EQ("", formatted("%s", ""));
  // Lengths on either side of 512 and one far past it, so long output has to come back whole, with
  // nothing cut off.
  for (const std::size_t length : {511u, 512u, 513u, 4000u}) {
    const std::string long_(length, 'x');
    EXPECT_EQ("<" + long_ + ">", formatted("<%s>", long_.c_str())) << length;
  }
  EXPECT_EQ(309u, formatted("%.0f", 1e308).size());  // a figure of 309 digits
}

TEST(Format, CountsWithTheNoun) {
  EXPECT_EQ("0 systems", counted(0, "system"));
  EXPECT_EQ("1 system", counted(1, "system"));
  EXPECT_EQ("2 reported slots", counted(2, "reported slot"));
  EXPECT_EQ("4294967296 keys", counted(uint64_t{1} << 32, "key"));
  // Only a count of exactly 1 takes the singular, so -1 gets "worlds" just as 0 and 2 do.
  EXPECT_EQ("-1 worlds", counted(-1, "world"));
}

}  // namespace
