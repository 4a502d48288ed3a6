// The star and planet reports: exact console text, the code-to-text tables, and the panel lines
// they share with the viewer.
#include "orvane/generation/report.h"

#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "orvane/generation/star.h"

namespace orvane {
namespace {

using test_support::capture;

TEST(PlanetReport, FreshRecordPrintsItsUnsetValues) {
  Planet planet;
  EXPECT_EQ(
      "\n **Planet Info Dump**\n"
      "   Planet Number = -1\n"
      "   Orbital Radius = -1.000000\n"
      "   Satellite Type = ?\n"
      "   Circumference = -1.00 x 10^-1\n"
      "   Density = -1.00\n"
      "   Base Gravity = -1.00\n"
      "   Escape Velocity = -11.000000 KPS\n",
      capture([&](std::FILE* f) { planet.printReport(f); }));
}

// The console dump leaves out orbital and rotational speed, so the 17 and 99 set here never show.
// Escape velocity comes out as 11 times base gravity: 1.0 prints 11.000000, just as the fresh
// record's -1 printed -11.000000.
TEST(PlanetReport, EcospherePlanetAndAsteroidField) {
  Planet rock;
  rock.planetNumber = 2;
  rock.orbitalRadius = 1.03488;
  rock.orbitalSpeed = 17;
  rock.rotationalSpeed = 99;
  rock.satelliteType = RockPlanet;
  rock.circumferenceMantissa = 4.0;
  rock.circumferenceExponent = 4;
  rock.density = 1.0;
  rock.baseGravity = 1.0;
  rock.inEcosphere = 1;
  rock.atmosphere = 8;
  rock.water = 5;
  rock.climate = 4;
  rock.life = 9;
  EXPECT_EQ(
      "\n **Planet Info Dump**\n"
      "   Planet Number = 2\n"
      "   Orbital Radius = 1.034880\n"
      "   Satellite Type = Rock Planet\n"
      "   Circumference = 4.00 x 10^4\n"
      "   Density = 1.00\n"
      "   Base Gravity = 1.00\n"
      "   Escape Velocity = 11.000000 KPS\n"
      "   This planet is in the stellar ecosphere\n"
      "   Oxygen/Nitrogen with few contaminants\n"
      "   Balanced\n"
      "   Temperate mix\n"
      "   Sentient beings present. Developmental stage should be chosen/generated.\n",
      capture([&](std::FILE* f) { rock.printReport(f); }));

  // Code 0 is a real code for atmosphere, water, climate and life, each with its own "No ..."
  // line. It is unlike -1, which prints nothing. With inEcosphere left unset, no ecosphere line
  // appears.
  Planet field;
  field.planetNumber = 0;
  field.orbitalRadius = 0.22;
  field.satelliteType = AsteroidField;
  field.circumferenceMantissa = 0.0;
  field.circumferenceExponent = 0;
  field.density = 0.0;
  field.baseGravity = 0.0;
  field.atmosphere = field.water = field.climate = field.life = 0;
  EXPECT_EQ(
      "\n **Planet Info Dump**\n"
      "   Planet Number = 0\n"
      "   Orbital Radius = 0.220000\n"
      "   Satellite Type = Asteroid Field\n"
      "   Circumference = 0.00 x 10^0\n"
      "   Density = 0.00\n"
      "   Base Gravity = 0.00\n"
      "   Escape Velocity = 0.000000 KPS\n"
      "   No Atmosphere\n"
      "   No water\n"
      "   No climate\n"
      "   No life\n",
      capture([&](std::FILE* f) { field.printReport(f); }));
}

// A code past the end of its table, or a negative one down to INT32_MIN, yields an empty line
// rather than a read outside the table. Several codes share one text: water 7 to 10 all say
// vapour, and life 0 and 3 to 5 all say "No life".
TEST(PlanetReport, EveryCodeHasItsText) {
  // Each value is the index of that line in planetPanelLines, so the same number selects the field
  // to set and the line to compare.
  enum Field { Type = 5, Atmosphere = 11, Water = 12, Climate = 13, Life = 14 };
  struct Case {
    const char* expectedLine;
    Field field;
    int32_t code;
  };
  const Case cases[] = {
      {"   Satellite Type = Asteroid Field\n", Type, 0},
      {"   Satellite Type = Rock Planet\n", Type, 1},
      {"   Satellite Type = Gas Giant\n", Type, 2},
      {"   Satellite Type = Empty Orbit\n", Type, 3},
      {"   Satellite Type = ?\n", Type, 4},
      {"", Type, 5},
      {"", Type, -1},
      {"   No Atmosphere\n", Atmosphere, 0},
      {"   Atmosphere is presently escaping the planet\n", Atmosphere, 1},
      {"   Plethora of toxic trace metals and gases in atmosphere\n", Atmosphere, 2},
      {"   Exceedingly thin atmosphere\n", Atmosphere, 3},
      {"   Predominantly chlorine\n", Atmosphere, 4},
      {"   Mainly ammonia and methane\n", Atmosphere, 5},
      {"   Predominantly carbon dioxide\n", Atmosphere, 6},
      {"   Oxygen/Nitrogen/Carbon dioxide and contaminants\n", Atmosphere, 7},
      {"   Oxygen/Nitrogen with few contaminants\n", Atmosphere, 8},
      {"   Oxygen/Nitrogen with significant ozone component in stratosphere\n", Atmosphere, 9},
      {"   A thick atmosphere which is predominantly oxygen and nitrogen\n", Atmosphere, 10},
      {"", Atmosphere, 11},
      {"", Atmosphere, -1},
      {"   No water\n", Water, 0},
      {"   No standing water\n", Water, 1},
      {"   World is predominantly desert\n", Water, 2},
      {"   Arid\n", Water, 3},
      {"   Semi-arid\n", Water, 4},
      {"   Balanced\n", Water, 5},
      {"   Ocean World\n", Water, 6},
      {"   Water vapor is major component of atmosphere\n", Water, 7},
      {"   Water vapor is major component of atmosphere\n", Water, 8},
      {"   Water vapor is major component of atmosphere\n", Water, 9},
      {"   Water vapor is major component of atmosphere\n", Water, 10},
      {"", Water, 11},
      {"   No climate\n", Climate, 0},
      {"   This place is an iceball\n", Climate, 1},
      {"   Arctic climate prevails\n", Climate, 2},
      {"   A cool temperate mix\n", Climate, 3},
      {"   Temperate mix\n", Climate, 4},
      {"   A warm temperate mix\n", Climate, 5},
      {"   Hot\n", Climate, 6},
      {"   Greenhouse Inferno\n", Climate, 7},
      {"   Variable due to an eccentric orbit\n", Climate, 8},
      {"   Variable due to an unusual rotation period\n", Climate, 9},
      {"   Hellish\n", Climate, 10},
      {"", Climate, -1},
      {"   No life\n", Life, 0},
      {"   Biotoxins in atmosphere. They are so exotic as to be normally undetected.\n", Life, 1},
      {"   Biotoxins in the atmosphere\n", Life, 2},
      {"   No life\n", Life, 3},
      {"   No life\n", Life, 4},
      {"   No life\n", Life, 5},
      {"   Proto-organisms\n", Life, 6},
      {"   Proto-organisms and plant-like life\n", Life, 7},
      {"   Non-sentient lower life forms\n", Life, 8},
      {"   Sentient beings present. Developmental stage should be chosen/generated.\n", Life, 9},
      {"   Highly evolved or unusual life form\n", Life, 10},
      {"", Life, 11},
      {"", Life, -2147483647 - 1},
  };
  // A fresh Planet per case keeps earlier codes from leaking in; only the line at c.field is
  // compared, so the other fields' unset values do not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.field << ", code " << c.code);
    Planet planet;
    switch (c.field) {
      case Type:
        planet.satelliteType = c.code;
        break;
      case Atmosphere:
        planet.atmosphere = c.code;
        break;
      case Water:
        planet.water = c.code;
        break;
      case Climate:
        planet.climate = c.code;
        break;
      case Life:
        planet.life = c.code;
        break;
    }
    EXPECT_EQ(c.expectedLine, planetPanelLines(planet)[c.field]);
  }
}

// The panel keeps fixed positions so the viewer can address lines by index. The speeds that the
// console dump omits sit at 3 and 4, and here the title has no leading space or newline.
TEST(PlanetReport, PanelLinesKeepTheirPlaces) {
  Planet planet;
  planet.orbitalSpeed = 17;
  planet.rotationalSpeed = 120;
  planet.baseGravity = 1.0;
  const auto lines = planetPanelLines(planet);
  EXPECT_EQ("**Planet Info Dump**", lines[0]);
  EXPECT_EQ("   Orbital Speed = 17.000000\n", lines[3]);
  EXPECT_EQ("   Rotational Speed = 120.000000\n", lines[4]);
  EXPECT_EQ("   Escape Velocity = 11.000000 KPS\n", lines[9]);
  EXPECT_EQ("", lines[10]);  // outside the ecosphere: blank, not closed up
  EXPECT_EQ("", lines[14]);
}

// A fresh star prints 0 for its key and gravity well, -1 for the counts, and "?" where a class or
// description has no text.
TEST(StarReport, FreshStarAndAStarWithoutSlots) {
  Star star;
  EXPECT_EQ(
      "\n **Star Info Dump**\n"
      "   key = 0\n"
      "   Star Class = ?\n"
      "   Stellar Type = -1\n"
      "   Brightness = -1\n"
      "   Brightness Vs Sol = -1.000000\n"
      "   Radius Vs Sol = -1.0000\n"
      "   Mass Vs Sol = -1.000000\n"
      "   Gravity Well = 0.000AU or 0 million kilometers\n"
      "   Star Description: ?\n"
      "   Natural Sattelites = -1\n"
      "   Habitable Natural Sattelites = -1\n"
      "   Planets in Stellar Ecosphere = 0\n",
      capture([&](std::FILE* f) { star.printReport(f); }));

  // Seven satellites but no slots: the report stops after the ecosphere line.
  star.naturalSatellites = 7;
  // No habitable slots means no planet blocks follow, even with seven satellites.
  star.naturalSatellitesHabitable = 0;
  // The well prints as AU to three places and in millions of kilometres: 2.244 × 150 = 336.6,
  // which rounds to 337.
  star.gravityWell = 2.244;
  const std::string report = capture([&](std::FILE* f) { star.printReport(f); });
  EXPECT_NE(std::string::npos,
            report.find("   Gravity Well = 2.244AU or 337 million kilometers\n"));
  // Comparing the tail shows the ecosphere count is the report's last line, with nothing after it.
  const std::string last = "   Planets in Stellar Ecosphere = 0\n";
  EXPECT_EQ(last, report.substr(report.size() - last.size()));

  const auto lines = starPanelLines(star);
  // Unlike the planet panel's title, the star panel's title keeps its trailing newline.
  EXPECT_EQ("**Star Info Dump**\n", lines[0]);
  EXPECT_EQ("   Natural Sattelites = 7\n", lines[10]);
}

// A key whose generated star has habitable slots shows that the dump prints one planet block per
// habitable satellite, no more and no fewer.
TEST(StarReport, ListsExactlyTheHabitableSlots) {
  Star star;
  star.regenerate(1765500179, nullptr);
  ASSERT_GT(star.naturalSatellitesHabitable, 0);
  const std::string report = capture([&](std::FILE* f) { star.printReport(f); });
  std::size_t blocks = 0;
  // Searching again from at + 1 counts each title once, including titles that sit back to back.
  for (std::size_t at = report.find("**Planet Info Dump**"); at != std::string::npos;
       at = report.find("**Planet Info Dump**", at + 1)) {
    ++blocks;
  }
  EXPECT_EQ(static_cast<std::size_t>(star.naturalSatellitesHabitable), blocks);
  // A null stream must print nothing and return normally. The lambda ignores the file capture
  // hands it, so any output would have to be a stray write.
  Star silent;
  EXPECT_EQ("", capture([&](std::FILE*) { silent.printReport(nullptr); }));
}

}  // namespace
}  // namespace orvane
