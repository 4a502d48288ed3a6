// The system stages: slot counts, orbits, slot types, sizes, densities, gravity, ecosphere and
// environment, each driven by scripted faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "orvane/generation/star.h"
#include "stages.h"
#include "tables_system.h"

namespace orvane {
namespace {

using test_support::capture;

// Gives the star the class and fresh slots of the given types.
void giveSlots(Star& star, char starClass, const std::vector<SatelliteType>& types) {
  // Drives the system stages one at a time on a Star prepared by giveSlots, feeding each a
  // Dice::scripted face list and checking the fields that stage writes; most cases also demand
  // facesLeft() be zero, so the number of dice each stage rolls is fixed. The tests follow the
  // stage order of slot counts, orbits, slot types, sizes, densities, base gravity, ecosphere and
  // environment, and each stage reads what earlier ones left on the Star and its planets vector.
  // The last test runs 3000 whole generations to show that a null trace sink changes nothing in
  // the report.
  star.starClass = starClass;
  star.stellarType = 5;
  // Both counts equal the record count, so stages walking either count stay within planets.
  star.naturalSatellites = star.naturalSatellitesHabitable = static_cast<int32_t>(types.size());
  // assign replaces every record with a default Planet, so nothing from an earlier use survives.
  star.planets.assign(types.size(), Planet{});
  for (std::size_t i = 0; i < types.size(); ++i) star.planets[i].satelliteType = types[i];
}

TEST(SystemLayout, SlotCountsByClassAndRoll) {
  struct Case {
    const char* name;
    char starClass;
    std::vector<int32_t> faces;
    int32_t expectedSatellites;
    int32_t expectedHabitable;
  };
  // A d100 band chooses the dice per class: for G up to 20 and 96 or more give no slots, 21 starts
  // a 1D10 and 76 a 3D4 (1 + 2 + 3 = 6). O, B and S bands can set satellites but leave the
  // habitable count at 0, N rolls only in its top band, and C and P roll the d100 but keep both
  // counts.
  const Case cases[] = {
      {"G lowest band", 'G', {20}, 0, 0},
      {"G 1d10 into both", 'G', {21, 5}, 5, 5},
      {"G 3d4 into both", 'G', {76, 1, 2, 3}, 6, 6},
      {"G top band", 'G', {96}, 0, 0},
      {"O third band: satellites, no slots", 'O', {55, 7}, 7, 0},
      {"B third band", 'B', {95, 10}, 10, 0},
      {"A second band", 'A', {26, 2}, 2, 2},
      {"K 3d4", 'K', {95, 4, 4, 4}, 12, 12},
      {"M 1d10", 'M', {76, 1}, 1, 1},
      {"N only its top band", 'N', {96, 4}, 4, 4},
      {"S satellites only", 'S', {96, 3}, 3, 0},
      {"phenomenon keeps the counts", 'P', {50}, 8, 6},
      {"cluster keeps the counts", 'C', {99}, 8, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    star.starClass = c.starClass;
    // Presets 8 and 6 show whether a class leaves the counts alone.
    star.naturalSatellites = 8;
    star.naturalSatellitesHabitable = 6;
    Dice dice = Dice::scripted(c.faces);
    std::string trace = capture([&](std::FILE* f) {
      Trace t(f);
      rollNaturalSatellites(star, dice, t);
    });
    EXPECT_EQ(c.expectedSatellites, star.naturalSatellites);
    EXPECT_EQ(c.expectedHabitable, star.naturalSatellitesHabitable);
    EXPECT_EQ(0u, dice.facesLeft());
    const std::string lines =
        " *STUB* naturalSatellites = " + std::to_string(c.expectedSatellites) +
        "\n *STUB* naturalSatellitesHabitable = " + std::to_string(c.expectedHabitable) + "\n";
    // Only the tail is compared: the stage must end its trace with both counts, satellites first.
    EXPECT_EQ(lines, trace.substr(trace.size() - lines.size()));
  }
}

TEST(SystemLayout, NoSlotsLeavesTheOldArrayAndLaysNothingOut) {
  Star star;
  giveSlots(star, 'G', {RockPlanet, GasGiant, RockPlanet});
  star.planets[0].planetNumber = 42;
  star.planetsInEcosphere = 2;
  Dice dice = Dice::scripted({20});
  std::string trace = capture([&](std::FILE* f) {
    Trace t(f);
    generatePlanets(star, dice, t);
  });
  // With no slots rolled the ecosphere count drops to 0, yet the three old records stay as they
  // were, planetNumber 42 included, and nothing about orbits is traced.
  EXPECT_EQ(0, star.naturalSatellitesHabitable);
  EXPECT_EQ(0, star.planetsInEcosphere);
  ASSERT_EQ(3u, star.planets.size());
  EXPECT_EQ(42, star.planets[0].planetNumber);
  EXPECT_EQ(std::string::npos, trace.find("Orbit"));
}

TEST(SystemLayout, OrbitsGrowBySpacingSteps) {
  Star star;
  giveSlots(star, 'G', {RockPlanet, RockPlanet, RockPlanet, RockPlanet});
  // 4d10 = 22; per slot a 2d10 spacing (7, 12, 5, 20) and two 1d120 speeds.
  Dice dice =
      Dice::scripted({10, 10, 1, 1, 3, 4, 11, 12, 6, 6, 13, 14, 2, 3, 15, 16, 10, 10, 120, 1});
  std::string trace = capture([&](std::FILE* f) {
    Trace t(f);
    layOutOrbits(star, dice, t);
  });
  EXPECT_EQ(0u, dice.facesLeft());
  // Radius 0 is the base orbit, 22 / 100 at multiplier 1. Each slot's spacing then scales the next
  // radius: 7 gives 0.22 × 1.4 = 0.308, 12 gives × 2.4 = 0.7392, 5 gives × 1.4 = 1.03488, and the
  // outermost 20 gives × 3.4 for the traced last orbit.
  const double radii[] = {0.22, 0.308, 0.7392, 1.03488};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i, star.planets[i].planetNumber);
    EXPECT_NEAR(radii[i], star.planets[i].orbitalRadius, 1e-12);
  }
  // Speeds copy the 1d120 faces as rolled: 11 and 12 for slot 0, 120 and 1 for the last.
  EXPECT_EQ(11.0, star.planets[0].orbitalSpeed);
  EXPECT_EQ(12.0, star.planets[0].rotationalSpeed);
  EXPECT_EQ(120.0, star.planets[3].orbitalSpeed);
  EXPECT_EQ(1.0, star.planets[3].rotationalSpeed);
  EXPECT_EQ(0u, trace.find(" *STUB* Orbit Multiplier: 1.000000\n"));
  EXPECT_NE(std::string::npos,
            trace.find(" Rolled 4D10 total = 22\n *STUB* Base Orbit: 0.220000\n"));
  // After the outermost slot the trace shows the radius beyond it: 1.03488 x 3.4.
  EXPECT_NE(std::string::npos, trace.find(" *STUB* Last Orbit: 3.518592\n"));
}

TEST(SystemLayout, OrbitMultiplierByClassAndType) {
  struct Case {
    double expectedMultiplier;
    char starClass;
    int32_t stellarType;
  };
  // Four tens make 4D10 = 40, so each expected radius is 40 × multiplier / 100. O stars use 100 at
  // type 1 and below, including 0 and -1, 50 at type 2 and 20 from type 5 on; C and P give -1,
  // leaving a negative radius.
  const Case cases[] = {
      {100, 'O', 1}, {100, 'O', 0}, {100, 'O', -1}, {50, 'O', 2}, {20, 'O', 5}, {20, 'O', 9},
      {25, 'B', 4},  {1.5, 'A', 4}, {3, 'F', 2},    {2, 'G', 3},  {35, 'K', 1}, {10, 'M', 3},
      {12, 'N', 3},  {30, 'S', 2},  {-1, 'C', 5},   {-1, 'P', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.starClass << c.stellarType);
    Star star;
    giveSlots(star, c.starClass, {RockPlanet});
    star.stellarType = c.stellarType;
    Dice dice = Dice::scripted({10, 10, 10, 10, 1, 1, 1, 1});
    Trace silent(nullptr);
    layOutOrbits(star, dice, silent);
    // Base orbit = 40 x multiplier / 100.
    EXPECT_DOUBLE_EQ(40 * (c.expectedMultiplier / 100), star.planets[0].orbitalRadius);
  }
}

TEST(SystemLayout, SlotTypeByPositionAndRoll) {
  struct Case {
    const char* name;
    std::vector<int32_t> faces;  // per slot the 1d100, and the unused 1d10 in starred rows
    std::vector<SatelliteType> expected;
  };
  // Slot type depends on the slot's place among all slots as well as the d100: 50 gives rock,
  // rock, asteroid field, gas giant, gas giant across five slots. Face 16 falls in a starred row
  // whose extra d10 must be consumed for facesLeft to reach zero, and 96 and 100 give empty
  // orbits.
  const Case cases[] = {
      {"five slots, one per column",
       {50, 50, 50, 50, 50},
       {RockPlanet, RockPlanet, AsteroidField, GasGiant, GasGiant}},
      {"three slots at 33, 66, 100", {15, 80, 90}, {RockPlanet, AsteroidField, RockPlanet}},
      {"one slot is outermost", {1}, {RockPlanet}},
      {"starred row rolls a spare d10", {16, 7}, {GasGiant}},
      {"starred row in every column",
       {16, 7, 16, 7, 16, 7, 16, 7, 16, 7},
       {RockPlanet, AsteroidField, RockPlanet, RockPlanet, GasGiant}},
      {"empty orbits", {96, 100}, {EmptyOrbit, EmptyOrbit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    // Slots start Undetermined, so every type checked was written by the stage.
    giveSlots(star, 'G', std::vector<SatelliteType>(c.expected.size(), Undetermined));
    Dice dice = Dice::scripted(c.faces);
    std::string trace = capture([&](std::FILE* f) {
      Trace t(f);
      rollSatelliteTypes(star, dice, t);
    });
    EXPECT_EQ(0u, dice.facesLeft());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(c.expected[i], star.planets[i].satelliteType);
  }
  Star star;
  giveSlots(star, 'G', {Undetermined});
  Dice dice = Dice::scripted({16, 7});
  // Exact trace of a starred row: the spare d10 is rolled and traced before the type line.
  EXPECT_EQ(
      "      16\n Rolled 1D100 total = 16\n       7\n Rolled 1D10 total = 7\n Satellite Type = Gas "
      "Giant\n",
      capture([&](std::FILE* f) {
        Trace t(f);
        rollSatelliteTypes(star, dice, t);
      }));
}

TEST(PlanetCharacteristics, SizesOfRockPlanetsAndGasGiants) {
  struct Case {
    const char* name;
    SatelliteType type;
    double massVsSol;
    std::vector<int32_t> faces;
    double expectedMantissa;
    int32_t expectedExponent;
  };
  // Each rock case is labelled by a value d, and its expected circumference is d × 500 as mantissa
  // × 10^exponent: d 1 gives 0.5 × 10^3, d 19 gives 9.5 × 10^3, d 20 moves to 1.0 × 10^4 and d 200
  // to 1.0 × 10^5. Gas giant sizes change with the star's mass, so it is set per case. Asteroid
  // fields and empty orbits roll nothing and end at 0.
  const Case cases[] = {
      {"rock d 1", RockPlanet, 1.0, {1, 2}, 0.5, 3},
      {"rock d 19", RockPlanet, 1.0, {19, 19}, 9.5, 3},
      {"rock d 20", RockPlanet, 1.0, {20, 21}, 1.0, 4},
      {"rock d 199", RockPlanet, 1.0, {100, 95, 100, 96, 8}, 9.95, 4},
      {"rock d 200", RockPlanet, 1.0, {100, 97, 3, 100, 97, 3}, 1.0, 5},
      {"gas giant small", GasGiant, 1.0, {1, 2}, 6.25, 4},
      {"gas giant at 2.0", GasGiant, 0.0, {2, 2}, 1.0, 5},
      {"gas giant of a heavy star", GasGiant, 30.0, {10, 10}, 8.75, 5},
      {"asteroid field", AsteroidField, 1.0, {}, 0.0, 0},
      {"empty orbit", EmptyOrbit, 1.0, {}, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    giveSlots(star, 'G', {c.type});
    // Set after giveSlots, which leaves the mass alone.
    star.massVsSol = c.massVsSol;
    Dice dice = Dice::scripted(c.faces);
    Trace silent(nullptr);
    rollPlanetSizes(star, dice, silent);
    EXPECT_EQ(0u, dice.facesLeft());
    EXPECT_DOUBLE_EQ(c.expectedMantissa, star.planets[0].circumferenceMantissa);
    EXPECT_EQ(c.expectedExponent, star.planets[0].circumferenceExponent);
  }
}

TEST(PlanetCharacteristics, DensityRunsOnAcrossSlots) {
  struct Case {
    const char* name;
    std::vector<SatelliteType> types;
    std::vector<int32_t> faces;
    std::vector<double> expected;
  };
  // Densities come from two d10: 1 + 1 gives 0.2 for rock, 9 + 10 gives 0.38 for a gas giant, and
  // an asteroid field rolls nothing. Two tens are open-ended: the roll starts from the last
  // density set, or 1.0 on the first slot, and more dice follow, as (1.0 + 20 + 2) × 0.02 for a
  // gas giant with two pairs of tens. An empty orbit between keeps that last density.
  const Case cases[] = {
      {"plain rolls", {RockPlanet, GasGiant, AsteroidField}, {1, 1, 9, 10}, {0.2, 0.38, 0.0}},
      {"open-ended first slot starts from 1.0", {RockPlanet}, {10, 10, 3, 4}, {1.8}},
      {"open-ended builds on the last density",
       {RockPlanet, RockPlanet},
       {2, 3, 10, 10, 3, 4},
       {0.5, 1.75}},
      {"empty orbit between does not reset it",
       {RockPlanet, EmptyOrbit, RockPlanet},
       {2, 3, 10, 10, 3, 4},
       {0.5, 0.0, 1.75}},
      {"two twenties", {GasGiant}, {10, 10, 10, 10, 1, 1}, {(1.0 + 20 + 2) * 0.02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    giveSlots(star, 'G', c.types);
    Dice dice = Dice::scripted(c.faces);
    Trace silent(nullptr);
    rollPlanetDensities(star, dice, silent);
    EXPECT_EQ(0u, dice.facesLeft());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_DOUBLE_EQ(c.expected[i], star.planets[i].density);
  }
}

TEST(PlanetCharacteristics, GravityFromRoundedCircumferenceTimesDensity) {
  struct Case {
    double expectedGravity;
    const char* expectedLine;
    double mantissa;
    int32_t exponent;
    double density;
  };
  // Each case must trace exactly one Round Circ line, showing the product rounded onto a row, as
  // 4.01 × 10^4 going to 50000 with gravity 1.25. Two cases both print 3000 yet expect 0.0 and
  // 0.1, so density changes the result even where the printed value does not.
  const Case cases[] = {
      {1.0, " Round Circ for 4.000000 x 10^4 = 40000\n", 4.0, 4, 1.0},
      {1.25, " Round Circ for 4.010000 x 10^4 = 50000\n", 4.01, 4, 1.0},
      {0.0, " Round Circ for 0.000000 x 10^0 = 0\n", 0.0, 0, 0.0},
      {0.0, " Round Circ for 0.500000 x 10^3 = 200\n", 0.5, 3, 0.2},
      {0.0, " Round Circ for 3.000000 x 10^3 = 3000\n", 3.0, 3, 1.0},
      {0.1, " Round Circ for 1.000000 x 10^3 = 3000\n", 1.0, 3, 3 * 1.0000001},
      {19.0, " Round Circ for 9.000000 x 10^5 = 900000\n", 9.0, 5, 1.0},
      // Beyond the last row: a fresh record's -1.0 stays.
      {-1.0, " Round Circ for 9.500000 x 10^5 = 1000000\n", 9.5, 5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedLine);
    Star star;
    giveSlots(star, 'G', {RockPlanet});
    star.planets[0].circumferenceMantissa = c.mantissa;
    star.planets[0].circumferenceExponent = c.exponent;
    star.planets[0].density = c.density;
    std::string trace = capture([&](std::FILE* f) {
      Trace t(f);
      computeBaseGravity(star, t);
    });
    EXPECT_EQ(c.expectedLine, trace);
    EXPECT_DOUBLE_EQ(c.expectedGravity, star.planets[0].baseGravity);
  }
}

TEST(Ecosphere, MarksTheInnermostRockPlanets) {
  struct Case {
    const char* name;
    char starClass;
    int32_t roll;
    std::vector<SatelliteType> types;
    int32_t expectedCount;
    std::vector<int32_t> expectedMarks;
  };
  const std::vector<SatelliteType> mixed = {GasGiant,   RockPlanet, RockPlanet, AsteroidField,
                                            RockPlanet, RockPlanet, RockPlanet};
  // The roll picks how many slots the class wants in the ecosphere; the innermost rock planets are
  // marked 1 until that many are found and every other slot gets -1. planetsInEcosphere keeps the
  // wanted number even when fewer rocks exist, as the G case wanting three with one rock shows,
  // and O and B stars want none.
  const Case cases[] = {
      {"K top band: four", 'K', 96, mixed, 4, {-1, 1, 1, -1, 1, 1, -1}},
      {"K lowest band: one", 'K', 1, mixed, 1, {-1, 1, -1, -1, -1, -1, -1}},
      {"G three wanted, one rock", 'G', 100, {GasGiant, RockPlanet, GasGiant}, 3, {-1, 1, -1}},
      {"G none", 'G', 15, mixed, 0, {-1, -1, -1, -1, -1, -1, -1}},
      {"F two", 'F', 96, mixed, 2, {-1, 1, 1, -1, -1, -1, -1}},
      {"M one", 'M', 31, mixed, 1, {-1, 1, -1, -1, -1, -1, -1}},
      {"O never", 'O', 100, mixed, 0, {-1, -1, -1, -1, -1, -1, -1}},
      {"B never", 'B', 50, mixed, 0, {-1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    giveSlots(star, c.starClass, c.types);
    // One face: the stage rolls a single d100.
    Dice dice = Dice::scripted({c.roll});
    Trace silent(nullptr);
    placeEcosphere(star, dice, silent);
    EXPECT_EQ(c.expectedCount, star.planetsInEcosphere);
    for (std::size_t i = 0; i < c.types.size(); ++i)
      EXPECT_EQ(c.expectedMarks[i], star.planets[i].inEcosphere);
  }
}

TEST(Environment, BandsMapResultsToCodes) {
  struct Case {
    int32_t expectedCode;
    int32_t result;
  };
  // lookup returns a pointer to the matching row and is dereferenced directly, so every result
  // here, from -500 to 100000, must land in a row; each bound is the last value of its band, as 20
  // is code 2 and 21 code 3.
  const Case cases[] = {{1, -500}, {1, 0},   {2, 1},   {2, 20},  {3, 21},  {6, 100},  {7, 101},
                        {7, 150},  {8, 151}, {8, 239}, {9, 240}, {9, 249}, {10, 250}, {10, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(c.expectedCode, tables::lookup(tables::kEnvironment, c.result)->code);
  }
}

TEST(Environment, ChainStopsWhereTheCodesSay) {
  struct Slot {
    SatelliteType type;
    bool inEcosphere;
    std::array<int32_t, 4> expected;  // atmosphere, water, climate, life
  };
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    std::vector<int32_t> faces;
  };
  // Only rock planets marked in the ecosphere roll, atmosphere then water, climate and life, each
  // only if the code before allows: atmosphere 4, water 1 and climate 7 stop the chain, and 0
  // means not rolled. Atmosphere 9 adds 100 to life rolls and the bonus stays for later slots in
  // the same call, so the last two cases roll the same faces yet end with life 8 and 5.
  const Case cases[] = {
      {"outside the ecosphere nothing is rolled",
       {{GasGiant, false, {0, 0, 0, 0}},
        {RockPlanet, false, {0, 0, 0, 0}},
        {AsteroidField, false, {0, 0, 0, 0}}},
       {}},
      {"an ordinary atmosphere ends the chain", {{RockPlanet, true, {4, 0, 0, 0}}}, {50}},
      {"no standing water ends it", {{RockPlanet, true, {7, 1, 0, 0}}}, {97, 53, 3, 50}},
      {"greenhouse climate ends it", {{RockPlanet, true, {7, 8, 7, 0}}}, {97, 53, 97, 80, 97, 10}},
      {"unusual rotation goes on to life",
       {{RockPlanet, true, {7, 4, 9, 1}}},
       {97, 53, 50, 100, 100, 40, 3, 50}},
      {"rich oxygen gives its own life roll 100 more",
       {{RockPlanet, true, {9, 3, 6, 8}}},
       {100, 100, 40, 30, 90, 90}},
      {"the bonus carries to a later slot",
       {{RockPlanet, true, {9, 1, 0, 0}},
        {GasGiant, false, {0, 0, 0, 0}},
        {RockPlanet, true, {7, 3, 4, 8}}},
       {100, 100, 40, 3, 50, 97, 53, 30, 50, 70}},
      {"without the bonus the same roll is lower",
       {{RockPlanet, true, {7, 3, 4, 5}}},
       {97, 53, 30, 50, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SatelliteType> types;
    for (const Slot& slot : c.slots) types.push_back(slot.type);
    Star star;
    giveSlots(star, 'G', types);
    for (std::size_t i = 0; i < c.slots.size(); ++i)
      star.planets[i].inEcosphere = c.slots[i].inEcosphere ? 1 : -1;
    Dice dice = Dice::scripted(c.faces);
    Trace silent(nullptr);
    rollEnvironment(star, dice, silent);
    EXPECT_EQ(0u, dice.facesLeft());
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "slot " << i);
      const Planet& p = star.planets[i];
      EXPECT_EQ(c.slots[i].expected,
                (std::array<int32_t, 4>{p.atmosphere, p.water, p.climate, p.life}));
    }
  }
}

TEST(Generation, NullSinkRollsTheSameSystems) {
  Star traced;
  Star silent;
  // For 3000 keys, multiples of 7919 well inside int32, a Star traced into a buffer and one traced
  // to nullptr must print the same report. Each Star is regenerated again and again, so state
  // carried between keys must match too, and the non-empty trace shows the traced run really
  // wrote.
  for (int32_t key = 1; key <= 3000; ++key) {
    std::string trace = capture([&](std::FILE* f) { traced.regenerate(key * 7919, f); });
    silent.regenerate(key * 7919, nullptr);
    ASSERT_FALSE(trace.empty());
    std::string a = capture([&](std::FILE* f) { traced.printReport(f); });
    std::string b = capture([&](std::FILE* f) { silent.printReport(f); });
    ASSERT_EQ(a, b) << "key " << key * 7919;
  }
}

}  // namespace
}  // namespace orvane
