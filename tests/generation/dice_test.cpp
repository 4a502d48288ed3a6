// The random source, the face mapping and the three kinds of roll with their traces.
#include "dice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "capture.h"
#include "trace.h"

namespace orvane {
namespace {

using test_support::capture;

TEST(Dice, ReplaysTheGeneratorOfTheKeys) {
  Dice dice(1);
  EXPECT_EQ(41, dice.rand());
  EXPECT_EQ(18467, dice.rand());
  EXPECT_EQ(6334, dice.rand());
  EXPECT_EQ(26500, dice.rand());

  // A negative key seeds with its 32-bit pattern: (0xFFFFFFFF * 214013 + 2531011) mod 2^32 is
  // 0x00235AC6, whose bits 16..30 are 35.
  Dice negative(-1);
  EXPECT_EQ(35, negative.rand());
  Dice zero(0);
  EXPECT_EQ(38, zero.rand());
}

// A skip lands exactly where rolling the same number of dice one by one lands, on both sides of
// the jump table's end and from seeds whose high bit is set.
TEST(FreshDice, SkippingIsRollingWithoutLooking) {
  for (int32_t seed : {1, 0, -1, INT32_MIN, 1765500179}) {
    for (int32_t steps : {0, 1, 2, 4, 51, 63, 64, 65, 200}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << steps << " steps");
      FreshDice rolled(seed);
      FreshDice skipped(seed);
      for (int32_t i = 0; i < steps; ++i) rolled.rand();
      skipped.skip(steps);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(rolled.rand(), skipped.rand());
    }
  }
}

TEST(Dice, MapsGeneratorValuesToFacesByRemainder) {
  struct Case {
    int32_t expectedFace;
    int32_t seed;
    int32_t sides;
  };
  // First rand() after the seed is 41 for seed 1 and 38 for seed 0.
  const Case cases[] = {
      {2, 1, 10}, {42, 1, 100}, {2, 1, 4},  {42, 1, 120},
      {2, 1, 5},  {39, 0, 100}, {9, 0, 10}, {1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", " << c.sides << " sides");
    Dice dice(c.seed);
    EXPECT_EQ(c.expectedFace, dice.face(c.sides));
  }
}

TEST(Dice, ScriptedDiceFailsLoudlyWhenMisused) {
  Dice dry = Dice::scripted({3});
  EXPECT_EQ(3, dry.face(10));
  EXPECT_THROW(dry.face(10), std::logic_error);
  Dice tooBig = Dice::scripted({11});
  EXPECT_THROW(tooBig.face(10), std::logic_error);
}

TEST(RollDice, TracesEveryFaceAndTheTotal) {
  Dice seeded(1);
  int32_t total = 0;
  EXPECT_EQ("       2\n Rolled 1D10 total = 2\n", capture([&](std::FILE* f) {
              Trace trace(f);
              total = rollDice(seeded, trace, 10, 1);
            }));
  EXPECT_EQ(2, total);

  Dice three = Dice::scripted({1, 4, 2});
  EXPECT_EQ("       1\n       4\n       2\n Rolled 3D4 total = 7\n", capture([&](std::FILE* f) {
              Trace trace(f);
              total = rollDice(three, trace, 4, 3);
            }));
  EXPECT_EQ(7, total);

  Dice none = Dice::scripted({});
  EXPECT_EQ(" Rolled 0D10 total = 0\n", capture([&](std::FILE* f) {
              Trace trace(f);
              total = rollDice(none, trace, 10, 0);
            }));
  EXPECT_EQ(0, total);
}

TEST(RollOpenEnded, FollowsTheChainsUpAndDown) {
  struct Case {
    const char* name;
    int32_t expectedTotal;
    int32_t upAndDown;
    std::vector<int32_t> faces;
    const char* expectedTrace;
  };
  const Case cases[] = {
      {"upward, 96 continues",
       141,
       0,
       {96, 45},
       "      96\n *open ended* + 45\n Rolled 1D100 OE total = 141\n"},
      {"upward, low roll is plain", 3, 0, {3}, "       3\n Rolled 1D100 OE total = 3\n"},
      {"upward, long chain",
       250,
       0,
       {100, 100, 50},
       "     100\n *open ended* + 100\n *open ended* + 50\n Rolled 1D100 OE total = 250\n"},
      {"up-down, 6 ends at once", 6, 1, {6}, "       6\n Rolled 1D100 OEUD total = 6\n"},
      {"up-down, 95 ends at once", 95, 1, {95}, "      95\n Rolled 1D100 OEUD total = 95\n"},
      {"up-down, down",
       -47,
       1,
       {3, 50},
       "       3\n *open ended down* - 50\n Rolled 1D100 OEUD total = -47\n"},
      {"up-down, high roll continues downward",
       -134,
       1,
       {3, 97, 40},
       "       3\n *open ended down* - 97\n *open ended* + 40\n Rolled 1D100 OEUD total = -134\n"},
      {"up-down, low roll after a high one turns down",
       59,
       1,
       {96, 3, 40},
       "      96\n *open ended* + 3\n *open ended down* - 40\n Rolled 1D100 OEUD total = 59\n"},
      {"up-down, second low roll turns back up",
       49,
       1,
       {3, 4, 50},
       "       3\n *open ended down* - 4\n *open ended down* - 50\n Rolled 1D100 OEUD total = "
       "49\n"},
      {"up-down, 5 5 10",
       10,
       1,
       {5, 5, 10},
       "       5\n *open ended down* - 5\n *open ended down* - 10\n Rolled 1D100 OEUD total = "
       "10\n"},
      {"up-down, upward chain",
       250,
       1,
       {100, 100, 50},
       "     100\n *open ended* + 100\n *open ended* + 50\n Rolled 1D100 OEUD total = 250\n"},
      // A 3 would go on downward in the other variant, and the script would run dry.
      {"any value but 1 is upward only", 3, 7, {3}, "       3\n Rolled 1D100 OE total = 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dice dice = Dice::scripted(c.faces);
    int32_t total = 0;
    std::string text = capture([&](std::FILE* f) {
      Trace trace(f);
      total = rollOpenEnded(dice, trace, c.upAndDown);
    });
    EXPECT_EQ(c.expectedTotal, total);
    EXPECT_EQ(0u, dice.facesLeft());
    EXPECT_EQ(c.expectedTrace, text);
  }
}

TEST(Trace, FormatsLikePrintf) {
  char ours[512];
  char theirs[512];
  const int64_t integers[] = {0,      7,       -7,      42,         100,
                              123456, 1234567, -123456, 2147483647, -2147483648LL};
  for (int64_t value : integers) {
    for (int width : {0, 6}) {
      SCOPED_TRACE(::testing::Message() << value << " width " << width);
      std::size_t n = formatNumber(ours, value, width);
      std::snprintf(theirs, sizeof theirs, "%*lld", width, static_cast<long long>(value));
      EXPECT_EQ(std::string(theirs), std::string(ours, n));
    }
  }
  // Ties, values just off a tie, negatives, negative zero, and what the trace and reports print.
  std::vector<double> reals = {0.0,  -0.0,    0.125,       0.375,     2.5,   3.5,   336.6, -561.0,
                               0.1,  1.03488, 0.0000005,   0.0000015, -3.74, 1e15,  1e-7,  12.24,
                               0.05, 0.0167,  2.244 * 150, 0.005,     0.015, 1e300, -2.5,  4.01};
  // And a spread of awkward values from the generator itself.
  Dice dice(12345);
  for (int i = 0; i < 2000; ++i)
    reals.push_back((dice.rand() - 16384) / static_cast<double>(dice.face(1000)) * 0.37);
  for (double value : reals) {
    for (int precision : {0, 2, 3, 4, 6}) {
      SCOPED_TRACE(::testing::Message() << value << " precision " << precision);
      std::size_t n = formatFixed(ours, value, precision);
      std::snprintf(theirs, sizeof theirs, "%.*f", precision, value);
      ASSERT_EQ(std::string(theirs), std::string(ours, n));
    }
  }
}

TEST(Trace, FaceLinesMatchPrintfAcrossFlushes) {
  // Every face the table holds, the ones around it, and enough lines to fill the buffer
  // several times at every alignment of the wide copy.
  std::string expected;
  std::string text = capture([&](std::FILE* f) {
    Trace trace(f);
    for (int pass = 0; pass < 40; ++pass) {
      for (int32_t face = -1; face <= 122; ++face) {
        trace.putFace(face);
        char line[32];
        std::snprintf(line, sizeof line, "  %6d\n", face);
        expected += line;
      }
      trace.put("x");  // shifts the next pass by one byte
      expected += "x";
    }
  });
  EXPECT_EQ(expected, text);
}

TEST(Trace, NullSinkFormatsNothingAndLongTextsSurviveFlushes) {
  Trace silent(nullptr);
  EXPECT_FALSE(silent.on());
  silent.put("ignored", Padded{5, 6}, Fixed{1.5});

  std::string expected;
  std::string text = capture([&](std::FILE* f) {
    Trace trace(f);
    for (int i = 0; i < 5000; ++i) {
      trace.put(" line ", Padded{i, 6}, " ", Fixed{i / 3.0}, "\n");
      char line[64];
      std::snprintf(line, sizeof line, " line %6d %f\n", i, i / 3.0);
      expected += line;
    }
  });
  EXPECT_EQ(expected, text);

  // A piece longer than the whole buffer goes out in order with what surrounds it.
  const std::string huge(40000, 'x');
  EXPECT_EQ("a" + huge + "7\n", capture([&](std::FILE* f) {
              Trace trace(f);
              trace.put("a");
              trace.put(std::string_view(huge), 7, "\n");
            }));
}

}  // namespace
}  // namespace orvane
