// The star stages: class roll, figures by table, mass, gravity well, and what a generation
// leaves untouched.
#include "orvane/generation/star.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "stages.h"

namespace orvane {
namespace {

using test_support::capture;

// Checks the star stages of generation: whole regenerate runs for known keys, then rollClass,
// lookUpProperties, estimateMass and computeGravityWell called directly with scripted Dice and a
// Trace that writes nowhere or into a captured buffer. Scripted cases list every face a stage
// consumes and require facesLeft() to be zero afterwards, so a stage that rolls one die more or
// fewer fails. Later tests pin what regenerate keeps between keys on the same Star, and how
// reportedSlots and shownSlots bound slot counts by the counts and the records.
TEST(StarGeneration, FirstGenerationsOfKnownKeys) {
  struct Case {
    int32_t key;
    // Compared as a prefix only: the slot-count and system rolls that follow are not pinned here.
    const char* expectedStarTrace;  // up to the slot-count roll
    char starClass;
    int32_t brightness;
    int32_t stellarType;
    double brightnessVsSol;
    double radiusVsSol;
    int32_t colourIndex;
    const char* description;
    double massVsSol;
    double gravityWell;
  };
  // Keys chosen to reach each class path: a plain roll, an open-ended roll adding once (98 + 50 =
  // 148) or twice (97 + 98 + 4 = 199), a cluster rolling 1D5 stars, and a phenomenon stopping
  // after the class roll. Classes without a figures row keep -1.0 and '?', and that -1 brightness
  // falls in the lowest mass band, 0.0167. Every expected well here is 3.74 times radiusVsSol: 0.1
  // gives 0.374, 90 gives 336.6, -1 gives -3.74.
  const Case cases[] = {
      {1,
       "      42\n Rolled 1D100 OE total = 42\n       8\n Rolled 1D10 total = 8\n       5\n Rolled "
       "1D10 total = 5\n",
       'M', 7, 5, 0.00007, 0.1, 13, "Bright red", 0.0167, 0.374},
      {1149250100,
       "      80\n Rolled 1D100 OE total = 80\n       3\n Rolled 1D10 total = 3\n"
       "       7\n Rolled 1D10 total = 7\n       9\n Rolled 1D10 total = 9\n",
       'K', 2, 2, 1200, 90, 9, "Yellowish orange", 6.0, 336.6},
      {1149249646,
       "      98\n *open ended* + 50\n Rolled 1D100 OE total = 148\n       7\n Rolled 1D10 total = "
       "7\n"
       "       7\n Rolled 1D10 total = 7\n",
       'O', 6, 4, 500000, 6, 0, "Extremely bright blue-white", 30.0, 22.44},
      {1149249615,
       "      97\n *open ended* + 98\n *open ended* + 4\n Rolled 1D100 OE total = 199\n"
       "      10\n Rolled 1D10 total = 10\n       7\n Rolled 1D10 total = 7\n",
       'N', 9, 4, -1.0, -1.0, 15, "Dull red", 0.0167, -3.74},
      {1149249953,
       "     100\n *open ended* + 11\n Rolled 1D100 OE total = 111\n       4\n Rolled 1D5 total = "
       "4\n"
       "       6\n Rolled 1D10 total = 6\n"
       " Cluster, 4 stars with significant gravitational influence on one another\n",
       'C', 4, 5, -1.0, -1.0, -1, "?", 0.0167, -3.74},
      {1149249861,
       "     100\n *open ended* + 98\n *open ended* + 78\n Rolled 1D100 OE total = 276\n"
       " Phenomenon Mostly brown dwarfs, but also includes black holes, neutron, dwarf, pulsar and "
       "variable "
       "stars, and nebulae\n",
       'P', -1, -1, -1.0, -1.0, -1, "?", 0.0167, -3.74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key);
    // A fresh Star per case, so no earlier key's leftovers reach the figures.
    Star star;
    std::string trace = capture([&](std::FILE* f) { star.regenerate(c.key, f); });
    EXPECT_EQ(c.expectedStarTrace, trace.substr(0, std::string(c.expectedStarTrace).size()));
    EXPECT_EQ(c.key, star.key);
    EXPECT_EQ(c.starClass, star.starClass);
    EXPECT_EQ(c.brightness, star.brightness);
    EXPECT_EQ(c.stellarType, star.stellarType);
    EXPECT_DOUBLE_EQ(c.brightnessVsSol, star.brightnessVsSol);
    EXPECT_DOUBLE_EQ(c.radiusVsSol, star.radiusVsSol);
    EXPECT_EQ(c.colourIndex, star.colourIndex);
    EXPECT_EQ(c.description, star.description);
    EXPECT_DOUBLE_EQ(c.massVsSol, star.massVsSol);
    // A tolerance instead of exact equality, since the well is a product of doubles.
    EXPECT_NEAR(c.gravityWell, star.gravityWell, 1e-9);
  }
}

TEST(StarGeneration, ClassRollBoundaries) {
  struct Case {
    char expectedClass;
    std::vector<int32_t> classFaces;  // the upward open-ended roll
  };
  // The cases fit these bands for the open-ended total: up to 70 M, 71 to 81 K, 82 to 86 G, 87 to
  // 95 F; a face of 96 or more adds another d100, giving 97 to 120 C, 121 to 140 B, 141 to 160 O,
  // 161 to 200 N, and 201 or more P (100 + 100 + 1).
  const Case cases[] = {
      {'M', {70}},          {'K', {71}},     {'K', {81}},
      {'G', {82}},          {'G', {86}},     {'F', {87}},
      {'F', {95}},          {'C', {96, 1}},  {'C', {96, 24}},
      {'B', {96, 25}},      {'B', {96, 44}}, {'O', {96, 45}},
      {'O', {96, 64}},      {'N', {96, 65}}, {'N', {97, 98, 5}},
      {'P', {100, 100, 1}}, {'M', {1}},      {'P', {100, 100, 100, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "class " << c.expectedClass << ", first face " << c.classFaces[0]);
    // A copy, because the two follow-up faces are appended per case.
    std::vector<int32_t> faces = c.classFaces;
    // Brightness (or number of stars) 3, stellar-type face 1; a phenomenon rolls neither.
    if (c.expectedClass != 'P') faces.insert(faces.end(), {3, 1});
    Dice dice = Dice::scripted(faces);
    Trace silent(nullptr);
    Star star;
    rollClass(star, dice, silent);
    EXPECT_EQ(c.expectedClass, star.starClass);
    // Zero faces left proves the stage rolled exactly the listed dice: none after the class roll
    // for a phenomenon, two for every other class.
    EXPECT_EQ(0u, dice.facesLeft());
    if (c.expectedClass == 'C') {
      EXPECT_EQ(3, star.brightness);  // the number of stars, not a digit
    } else if (c.expectedClass != 'P') {
      // With faces 3 and 1 a star expects brightness 2 and stellar type 5 whatever its class.
      EXPECT_EQ(2, star.brightness);
      EXPECT_EQ(5, star.stellarType);
    }
  }
}

TEST(StarGeneration, OnlyKAndMRollTheirTypeAgainOnFour) {
  struct Case {
    const char* name;
    std::vector<int32_t> faces;  // class roll, brightness, stellar-type faces
    int32_t expectedType;
  };
  // Face 7 on the stellar-type die gives type 4 in these cases. K and M stars then roll that die
  // again for as long as it gives 4, so M with 7, 7, 9 rolls twice more and ends at 2, while G and
  // a cluster keep 4 after one face.
  const Case cases[] = {
      {"M rerolls twice", {50, 1, 7, 7, 9}, 2},
      {"K rerolls once", {75, 1, 7, 10}, 1},
      {"G keeps type 4", {84, 1, 7}, 4},
      {"cluster keeps type 4", {96, 10, 2, 7}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dice dice = Dice::scripted(c.faces);
    Star star;
    // The trace is captured only to run a real sink; it is not checked.
    std::string trace = capture([&](std::FILE* f) {
      Trace t(f);
      rollClass(star, dice, t);
    });
    EXPECT_EQ(c.expectedType, star.stellarType);
    EXPECT_EQ(0u, dice.facesLeft());
  }
}

TEST(StarGeneration, LooksUpFiguresColourMassAndWell) {
  struct Case {
    const char* name;
    char starClass;
    int32_t stellarType;
    int32_t brightness;
    double expectedBrightnessVsSol;
    double expectedRadiusVsSol;
    int32_t expectedColour;
    double expectedMass;
    double expectedWell;
  };
  // Every star starts from stale figures 5.0 / 7.0, colour 3, mass 9.0: whatever a class has no
  // row for must keep them.
  const Case cases[] = {
      {"G5 digit 2", 'G', 5, 2, 1.0, 0.7, 6, 2.0, 2.618},
      {"G5 digit 7", 'G', 5, 7, 0.1, 0.5, 8, 1.0, 1.87},
      {"O1 digit 5: too bright for a mass", 'O', 1, 5, 2000000, 18, 0, 9.0, 67.32},
      {"B4 digit 3, first column", 'B', 4, 3, 40000, 3, 1, 10.0, 11.22},
      {"B4 digit 4, second column", 'B', 4, 4, 9000, 2.6, 1, 6.0, 9.724},
      {"F3 digit 9", 'F', 3, 9, 160, 7, 5, 4.0, 26.18},
      {"K5 digit 0", 'K', 5, 0, 0.07, 0.5, 9, 0.333, 1.87},
      {"M5 digit 4", 'M', 5, 4, 0.0005, 0.2, 13, 0.0167, 0.748},
      {"M1 digit 9", 'M', 1, 9, 11500, 2000, 13, 10.0, 7480},
      {"N digit 6: colour only", 'N', 5, 6, 5.0, 7.0, 14, 2.0, 26.18},
      {"N digit 7", 'N', 5, 7, 5.0, 7.0, 15, 2.0, 26.18},
      {"A3 digit 8 (no class roll yields it)", 'A', 3, 8, 900, 4, 2, 4.0, 14.96},
      {"A4 digit 4", 'A', 4, 4, 600, 2, 2, 4.0, 7.48},
      {"S: colour only", 'S', 2, 0, 5.0, 7.0, 16, 2.0, 26.18},
      {"cluster: nothing", 'C', 5, 4, 5.0, 7.0, 3, 2.0, 26.18},
      {"phenomenon: nothing", 'P', 5, 4, 5.0, 7.0, 3, 2.0, 26.18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    star.starClass = c.starClass;
    star.stellarType = c.stellarType;
    star.brightness = c.brightness;
    star.brightnessVsSol = 5.0;
    star.radiusVsSol = 7.0;
    star.colourIndex = 3;
    star.description = "Bluish white";
    star.massVsSol = 9.0;
    // The stages run in pipeline order, since estimateMass reads brightnessVsSol and the well
    // reads radiusVsSol. Each expected well is 3.74 times the final radius, as 0.7 giving 2.618,
    // and the mass follows the bands of the next test, as brightness 1.0 giving 2.0.
    lookUpProperties(star);
    estimateMass(star);
    computeGravityWell(star);
    EXPECT_DOUBLE_EQ(c.expectedBrightnessVsSol, star.brightnessVsSol);
    EXPECT_DOUBLE_EQ(c.expectedRadiusVsSol, star.radiusVsSol);
    EXPECT_EQ(c.expectedColour, star.colourIndex);
    EXPECT_DOUBLE_EQ(c.expectedMass, star.massVsSol);
    EXPECT_NEAR(c.expectedWell, star.gravityWell, 1e-9);
  }
  // A lone G row at brightness 9, type 3, checking that the lookup writes the description.
  Star star;
  star.starClass = 'G';
  star.brightness = 9;
  star.stellarType = 3;
  lookUpProperties(star);
  EXPECT_EQ("Orangish yellow", star.description);
}

TEST(StarGeneration, MassBandsBelongToTheRowBelowTheirBound) {
  struct Case {
    double expectedMass;
    double brightnessVsSol;
  };
  // Each bound opens the next band: 0.001 already gives 0.0667 and 0.1 gives 1.0. The cases fit
  // bands of 0.0167 below 0.001 (including -1.0), then 0.0667, 0.2, 0.333, 1.0, 2.0, 3.0, 4.0,
  // 6.0, 10.0 and 30.0 up to 999999. From 1000000 no band matches and the -5.0 preset survives,
  // the same rule that left the O1 star above at mass 9.0.
  const Case cases[] = {
      {0.0167, -1.0}, {0.0167, 0.0009}, {0.0667, 0.001}, {0.2, 0.01},     {0.333, 0.05},
      {1.0, 0.1},     {2.0, 1.0},       {3.0, 10},       {4.0, 100},      {6.0, 1000},
      {10.0, 10000},  {30.0, 100000},   {30.0, 999999},  {-5.0, 1000000}, {-5.0, 4000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "brightness " << c.brightnessVsSol);
    Star star;
    // A preset no band yields, so an untouched mass is visible.
    star.massVsSol = -5.0;
    star.brightnessVsSol = c.brightnessVsSol;
    estimateMass(star);
    EXPECT_DOUBLE_EQ(c.expectedMass, star.massVsSol);
  }
}

TEST(StarGeneration, LaterGenerationsBuildOnWhatEarlierOnesLeft) {
  // 1765500179 rolls a K star with 11 slots; 1149249861 rolls a phenomenon, which rolls no figures
  // and no slot count of its own.
  Star fresh;
  std::string alone = capture([&](std::FILE* f) { fresh.regenerate(1149249861, f); });
  // Alone, the phenomenon key ends with the slot count at -1 and exactly one planet record, which
  // the later run must differ from.
  EXPECT_EQ(-1, fresh.naturalSatellitesHabitable);
  EXPECT_EQ(1u, fresh.planets.size());

  Star star;
  star.regenerate(1765500179, nullptr);
  // Remembers the K star's figures; a phenomenon rolls none, so regenerate must leave all of them
  // as they were.
  const int32_t slots = star.naturalSatellitesHabitable;
  ASSERT_GT(slots, 0);
  const char starClass = star.starClass;
  const int32_t stellarType = star.stellarType;
  const double brightnessVsSol = star.brightnessVsSol;
  const double massVsSol = star.massVsSol;
  const std::string description = star.description;

  std::string after = capture([&](std::FILE* f) { star.regenerate(1149249861, f); });
  // Same key, different trace, so the record left by the earlier key changes what is printed.
  EXPECT_NE(alone, after);
  EXPECT_EQ('P', star.starClass);
  EXPECT_NE(starClass, star.starClass);
  EXPECT_EQ(stellarType, star.stellarType);
  EXPECT_EQ(brightnessVsSol, star.brightnessVsSol);
  EXPECT_EQ(massVsSol, star.massVsSol);
  EXPECT_EQ(description, star.description);
  // The old slot count lays out as many new slots, with no multiplier for a phenomenon.
  EXPECT_EQ(slots, star.naturalSatellitesHabitable);
  ASSERT_EQ(static_cast<std::size_t>(slots), star.planets.size());
  EXPECT_NE(std::string::npos, after.find(" *STUB* Orbit Multiplier: -1.000000\n"));
  // Every laid-out slot gets a negative radius, since the phenomenon's multiplier is -1, and none
  // lands in the ecosphere.
  for (const Planet& planet : star.planets) EXPECT_LT(planet.orbitalRadius, 0.0);
  EXPECT_EQ(0, star.planetsInEcosphere);

  // The same two keys again on another star give the same system: nothing but the record carries.
  Star replay;
  replay.regenerate(1765500179, nullptr);
  std::string again = capture([&](std::FILE* f) { replay.regenerate(1149249861, f); });
  EXPECT_EQ(after, again);
}

// The counts of slots that everyone uses: the report and the exports list the lesser of the
// habitable count and the records; the scene and its panels stay within the slot count too.
TEST(StarSlots, ReportedAndShownSlotsAreBoundByTheCountsAndTheRecords) {
  struct Case {
    int32_t reported;
    int32_t shown;
    const char* name;
    int32_t natural;
    int32_t habitable;
    std::size_t records;
  };
  // The cases fit reported = max(0, min(habitable, records)) and shown = max(0, min(reported,
  // natural)): a star with 2 slots but 4 habitable reports 4 yet shows 2, and one with natural -1
  // shows none.
  const Case cases[] = {
      {5, 5, "a rolled system", 5, 5, 5},
      {0, 0, "satellites only", 7, 0, 0},
      {0, 0, "never rolled", -1, -1, 0},
      {3, 3, "fewer records than counted", 6, 6, 3},
      {4, 4, "the habitable count below the records", 9, 4, 6},
      {4, 2, "a hand-made star with more habitable slots than slots", 2, 4, 4},
      {1, 0, "a hand-made star that set only the habitable count", -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    star.naturalSatellites = c.natural;
    star.naturalSatellitesHabitable = c.habitable;
    // Default records; only their number matters here.
    star.planets.assign(c.records, Planet{});
    EXPECT_EQ(c.reported, reportedSlots(star));
    EXPECT_EQ(c.shown, shownSlots(star));
  }
}

}  // namespace
}  // namespace orvane
