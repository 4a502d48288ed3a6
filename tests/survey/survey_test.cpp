// A key's system as the survey sees it: the fresh roll, its export read back field by field,
// and searches and censuses checked against plain loops over freshly constructed stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "orvane/generation/report.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/worlds.h"

namespace orvane {
namespace {

using nlohmann::json;

// Keys of the four kinds of system the export has to carry.
constexpr int32_t kRichKey = 1765500179;        // G star, 11 slots, 3 in the ecosphere
constexpr int32_t kNoSlotsKey = 1;              // M star without slots
constexpr int32_t kClusterKey = 1149249953;     // cluster
constexpr int32_t kPhenomenonKey = 1149249861;  // phenomenon

// Compares the raw bytes of the two doubles, which is stricter than ==: 0.0 and -0.0 differ, and
// two identical NaNs match. Export round trips must therefore keep every bit, the sign of a zero
// included.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every star field and every planet field listed here must agree, with doubles compared through
// sameBits. The planet count is asserted first, so the loop can index both lists by the same i.
void expectSameSystem(const Star& want, const Star& got) {
  EXPECT_EQ(want.key, got.key);
  EXPECT_EQ(want.starClass, got.starClass);
  EXPECT_EQ(want.stellarType, got.stellarType);
  EXPECT_EQ(want.colourIndex, got.colourIndex);
  EXPECT_EQ(want.description, got.description);
  EXPECT_EQ(want.brightness, got.brightness);
  EXPECT_EQ(want.naturalSatellites, got.naturalSatellites);
  EXPECT_EQ(want.naturalSatellitesHabitable, got.naturalSatellitesHabitable);
  EXPECT_TRUE(sameBits(want.brightnessVsSol, got.brightnessVsSol));
  EXPECT_TRUE(sameBits(want.radiusVsSol, got.radiusVsSol));
  EXPECT_TRUE(sameBits(want.massVsSol, got.massVsSol));
  EXPECT_TRUE(sameBits(want.gravityWell, got.gravityWell));
  EXPECT_EQ(want.planetsInEcosphere, got.planetsInEcosphere);
  ASSERT_EQ(want.planets.size(), got.planets.size());
  for (std::size_t i = 0; i < want.planets.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "slot " << i);
    const Planet& a = want.planets[i];
    const Planet& b = got.planets[i];
    EXPECT_EQ(a.planetNumber, b.planetNumber);
    EXPECT_TRUE(sameBits(a.orbitalRadius, b.orbitalRadius));
    EXPECT_TRUE(sameBits(a.orbitalSpeed, b.orbitalSpeed));
    EXPECT_TRUE(sameBits(a.rotationalSpeed, b.rotationalSpeed));
    EXPECT_EQ(a.satelliteType, b.satelliteType);
    EXPECT_TRUE(sameBits(a.circumferenceMantissa, b.circumferenceMantissa));
    EXPECT_EQ(a.circumferenceExponent, b.circumferenceExponent);
    EXPECT_TRUE(sameBits(a.density, b.density));
    EXPECT_TRUE(sameBits(a.baseGravity, b.baseGravity));
    EXPECT_EQ(a.inEcosphere, b.inEcosphere);
    EXPECT_EQ(a.atmosphere, b.atmosphere);
    EXPECT_EQ(a.water, b.water);
    EXPECT_EQ(a.climate, b.climate);
    EXPECT_EQ(a.life, b.life);
  }
}

// A reused star must give exactly what a newly constructed star gives, whatever it held before:
// a rich system, a phenomenon (which keeps old figures), a cluster, a star without slots.
TEST(FreshRoll, AReusedStarRollsWhatANewStarRolls) {
  // The reused star starts out holding the rich system, so the very first rollFresh already has
  // plenty of leftover values to overwrite.
  Star reused;
  reused.regenerate(kRichKey, nullptr);  // leave plenty behind to be cleared
  // The rich key comes back after a phenomenon, a cluster and a system without slots, so clearing
  // is checked after each of them. The int32_t extremes, -1 and 0 add the edges of the key space.
  std::vector<int32_t> keys = {
      kPhenomenonKey, kRichKey, kClusterKey, kNoSlotsKey, kRichKey, INT32_MIN, INT32_MAX, -1, 0};
  for (int32_t key = 1149249000; key < 1149249000 + 3000; ++key) keys.push_back(key);
  for (int32_t key : keys) {
    SCOPED_TRACE(::testing::Message() << "key " << key);
    Star fresh;
    fresh.regenerate(key, nullptr);
    // The same star is rolled again for each key, so each comparison also checks that nothing from
    // the key before it survives.
    reused.rollFresh(key);
    expectSameSystem(fresh, reused);
    // HasFailure covers the whole test so far, so the loop ends at the first key that fails and
    // doesn't repeat the same error thousands of times.
    if (::testing::Test::HasFailure()) return;
  }
}

// The outline must be what a new star rolls, field for field, in every kind of system and
// whatever the reused star held before; the key range holds long open-ended chains in the slot
// sizes and densities rolled again on a 20, whose dice the outline steps over without using.
TEST(OutlineRoll, MatchesTheFreshRollInEveryOutlineField) {
  Star reused;
  reused.regenerate(kRichKey, nullptr);
  std::vector<int32_t> keys = {
      kPhenomenonKey, kRichKey, kClusterKey, kNoSlotsKey, kRichKey, INT32_MIN, INT32_MAX, -1, 0};
  // This takes 20000 consecutive keys, against 3000 in the fresh-roll test, to reach more systems
  // that have the long chains the test comment describes.
  for (int32_t key = 1149249000; key < 1149249000 + 20000; ++key) keys.push_back(key);
  for (int32_t key : keys) {
    SCOPED_TRACE(::testing::Message() << "key " << key);
    Star fresh;
    fresh.regenerate(key, nullptr);
    // Only the outline fields are compared below: star class, type, brightness, colour, slot
    // counts, and each slot's type and condition codes. Orbits, circumference, density and gravity
    // are left out.
    reused.rollOutline(key);
    EXPECT_EQ(fresh.key, reused.key);
    EXPECT_EQ(fresh.starClass, reused.starClass);
    EXPECT_EQ(fresh.stellarType, reused.stellarType);
    EXPECT_EQ(fresh.brightness, reused.brightness);
    EXPECT_EQ(fresh.colourIndex, reused.colourIndex);
    EXPECT_EQ(fresh.naturalSatellites, reused.naturalSatellites);
    EXPECT_EQ(fresh.naturalSatellitesHabitable, reused.naturalSatellitesHabitable);
    EXPECT_EQ(fresh.planetsInEcosphere, reused.planetsInEcosphere);
    // Asserted so that the slot loop can index both stars by the same i. The loop covers only the
    // reported slots, not the whole planets array.
    ASSERT_EQ(reportedSlots(fresh), reportedSlots(reused));
    for (int32_t i = 0; i < reportedSlots(fresh); ++i) {
      SCOPED_TRACE(::testing::Message() << "slot " << i);
      const Planet& a = fresh.planets[static_cast<std::size_t>(i)];
      const Planet& b = reused.planets[static_cast<std::size_t>(i)];
      EXPECT_EQ(a.satelliteType, b.satelliteType);
      EXPECT_EQ(a.inEcosphere, b.inEcosphere);
      EXPECT_EQ(a.atmosphere, b.atmosphere);
      EXPECT_EQ(a.water, b.water);
      EXPECT_EQ(a.climate, b.climate);
      EXPECT_EQ(a.life, b.life);
    }
    if (::testing::Test::HasFailure()) return;
  }
}

// A newly constructed star with the system of `key` (stars cannot be copied).
std::unique_ptr<Star> freshSystem(int32_t key) {
  // The star is built on the heap and handed out by pointer, so callers can keep it, or use it in
  // place, without copying it.
  auto star = std::make_unique<Star>();
  star->regenerate(key, nullptr);
  return star;
}

// Json `null` for a missing text, otherwise the text.
json textOrNull(const char* text) { return text ? json(text) : json(nullptr); }

// Reads every field back under the names the export writes: the key at the top, star fields under
// "star", and one object per reported slot under "planets". Each code appears twice, once as its
// text (json null when the table has no text for it) and once as the raw number.
void expectJsonHoldsSystem(const Star& star, const json& j) {
  EXPECT_EQ(star.key, j.at("key").get<int32_t>());
  const json& s = j.at("star");
  EXPECT_EQ(std::string(1, star.starClass), s.at("class").get<std::string>());
  EXPECT_EQ(star.stellarType, s.at("stellar_type").get<int32_t>());
  EXPECT_EQ(star.brightness, s.at("brightness").get<int32_t>());
  EXPECT_EQ(star.description, s.at("description").get<std::string>());
  EXPECT_EQ(star.colourIndex, s.at("colour_index").get<int32_t>());
  EXPECT_TRUE(sameBits(star.brightnessVsSol, s.at("brightness_vs_sol").get<double>()));
  EXPECT_TRUE(sameBits(star.radiusVsSol, s.at("radius_vs_sol").get<double>()));
  EXPECT_TRUE(sameBits(star.massVsSol, s.at("mass_vs_sol").get<double>()));
  EXPECT_TRUE(sameBits(star.gravityWell, s.at("gravity_well_au").get<double>()));
  EXPECT_EQ(star.naturalSatellites, s.at("natural_satellites").get<int32_t>());
  EXPECT_EQ(star.naturalSatellitesHabitable, s.at("habitable_satellites").get<int32_t>());
  EXPECT_EQ(star.planetsInEcosphere, s.at("planets_in_ecosphere").get<int32_t>());
  const json& planets = j.at("planets");
  // The export lists reportedSlots entries, not the whole planets array, and the assert keeps the
  // loop within both.
  ASSERT_EQ(static_cast<std::size_t>(reportedSlots(star)), planets.size());
  for (std::size_t i = 0; i < planets.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "slot " << i);
    const Planet& p = star.planets[i];
    const json& q = planets[i];
    EXPECT_EQ(p.planetNumber, q.at("number").get<int32_t>());
    EXPECT_TRUE(sameBits(p.orbitalRadius, q.at("orbital_radius").get<double>()));
    EXPECT_TRUE(sameBits(p.orbitalSpeed, q.at("orbital_speed").get<double>()));
    EXPECT_TRUE(sameBits(p.rotationalSpeed, q.at("rotational_speed").get<double>()));
    EXPECT_EQ(textOrNull(satelliteTypeText(p.satelliteType)), q.at("type"));
    EXPECT_EQ(p.satelliteType, q.at("type_code").get<int32_t>());
    // circumference must equal mantissa * 10^exponent computed this same way, bit for bit; for
    // example, mantissa 2.5 with exponent 3 gives 2500.
    EXPECT_TRUE(sameBits(p.circumferenceMantissa * std::pow(10.0, p.circumferenceExponent),
                         q.at("circumference").get<double>()));
    EXPECT_TRUE(sameBits(p.circumferenceMantissa, q.at("circumference_mantissa").get<double>()));
    EXPECT_EQ(p.circumferenceExponent, q.at("circumference_exponent").get<int32_t>());
    EXPECT_TRUE(sameBits(p.density, q.at("density").get<double>()));
    EXPECT_TRUE(sameBits(p.baseGravity, q.at("base_gravity").get<double>()));
    // The escape velocity field must be exactly baseGravity * 11.0, so the export has to derive it
    // with the same multiplication.
    EXPECT_TRUE(sameBits(p.baseGravity * 11.0, q.at("escape_velocity_kps").get<double>()));
    // inEcosphere is an integer code, and only the value 1 becomes json true.
    EXPECT_EQ(p.inEcosphere == 1, q.at("in_ecosphere").get<bool>());
    EXPECT_EQ(textOrNull(atmosphereText(p.atmosphere)), q.at("atmosphere"));
    EXPECT_EQ(p.atmosphere, q.at("atmosphere_code").get<int32_t>());
    EXPECT_EQ(textOrNull(waterText(p.water)), q.at("water"));
    EXPECT_EQ(p.water, q.at("water_code").get<int32_t>());
    EXPECT_EQ(textOrNull(climateText(p.climate)), q.at("climate"));
    EXPECT_EQ(p.climate, q.at("climate_code").get<int32_t>());
    EXPECT_EQ(textOrNull(lifeText(p.life)), q.at("life"));
    EXPECT_EQ(p.life, q.at("life_code").get<int32_t>());
  }
}

TEST(Export, JsonReadsBackAsTheStar) {
  // For each of the four kinds of system, the JSON is dumped to text and parsed back, so the check
  // also covers how numbers are written and read, not just the values placed in the json object.
  for (int32_t key : {kRichKey, kNoSlotsKey, kClusterKey, kPhenomenonKey}) {
    SCOPED_TRACE(::testing::Message() << "key " << key);
    const auto made = freshSystem(key);
    const Star& star = *made;
    const std::string text = systemJson(star).dump();
    expectJsonHoldsSystem(star, json::parse(text));
  }
  // The rich system really is rich: slots in and out of the ecosphere, an atmosphere rolled.
  const json rich = json::parse(systemJson(*freshSystem(kRichKey)).dump());
  // The 11 entries match the slot count noted for kRichKey, and slot 0 lies in the ecosphere.
  EXPECT_EQ(11u, rich["planets"].size());
  EXPECT_TRUE(rich["planets"][0]["in_ecosphere"].get<bool>());
  EXPECT_EQ("Plethora of toxic trace metals and gases in atmosphere",
            rich["planets"][0]["atmosphere"]);
  // A phenomenon reports no slots, so its planets array comes out empty rather than missing.
  EXPECT_TRUE(json::parse(systemJson(*freshSystem(kPhenomenonKey)).dump())["planets"].empty());
}

TEST(Export, CodesOutsideTheirTablesAreNull) {
  // A default star with codes put outside their tables: type 7, atmosphere -1, life 11. Each text
  // field must come out null, while the code field keeps the raw value, as -1 shows.
  Star star;
  // One habitable slot means slot 0 is reported, so the export has a planets[0] to read.
  star.naturalSatellitesHabitable = 1;
  star.planets[0].satelliteType = 7;
  star.planets[0].atmosphere = -1;
  star.planets[0].life = 11;
  const json j = json::parse(systemJson(star).dump());
  EXPECT_TRUE(j["planets"][0]["type"].is_null());
  EXPECT_TRUE(j["planets"][0]["atmosphere"].is_null());
  EXPECT_TRUE(j["planets"][0]["life"].is_null());
  EXPECT_EQ(-1, j["planets"][0]["atmosphere_code"]);
}

// RFC 4180 rows of an export, split back into fields (quotes undone, CRLF line ends).
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  // Starts with one row holding one empty field; each character is appended to the last field of
  // the last row.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The reference is taken again for each character, because emplace_back on a row or on rows
    // can move the field it pointed to.
    std::string& field = rows.back().back();
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote and a single quote ends the quoting.
      // For example, "say ""hi""" reads as say "hi".
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // A quote switches to quoted mode wherever it appears in a field, not only at its start.
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quote";
  // Text ending in CRLF leaves a last row with one empty field. The check confirms the final CRLF,
  // and pop_back removes that row. Empty text gives no rows.
  EXPECT_EQ(std::vector<std::string>(1), rows.back()) << "the text must end in CRLF";
  rows.pop_back();
  return rows;
}

TEST(Export, CsvReadsBackAsTheStar) {
  for (int32_t key : {kRichKey, kNoSlotsKey, kClusterKey, kPhenomenonKey}) {
    SCOPED_TRACE(::testing::Message() << "key " << key);
    const auto made = freshSystem(key);
    const Star& star = *made;
    // The header and the rows are parsed as one text, so row 0 is the header.
    const auto rows = parseCsv(csvHeader() + csvRows(star));
    const std::vector<std::string>& header = rows.at(0);
    const int32_t slots = reportedSlots(star);
    // A system without slots still gets one row, so the count is max(slots, 1) + 1. The rich
    // system gives 12 rows, and a slotless one gives 2.
    ASSERT_EQ(static_cast<std::size_t>(std::max(slots, 1)) + 1, rows.size());
    for (std::size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(header.size(), rows[r].size()) << "row " << r;
      std::map<std::string, std::string> f;
      // Fields are looked up by header name, so the checks don't depend on the order of the
      // columns.
      for (std::size_t c = 0; c < header.size(); ++c) f[header[c]] = rows[r][c];
      EXPECT_EQ(std::to_string(key), f["key"]);
      EXPECT_EQ(std::string(1, star.starClass), f["class"]);
      EXPECT_EQ(star.description, f["description"]);
      // std::stod must give back the exact bits, so the CSV has to write enough digits for each
      // double to read back unchanged.
      EXPECT_TRUE(sameBits(star.brightnessVsSol, std::stod(f["brightness_vs_sol"])));
      EXPECT_TRUE(sameBits(star.radiusVsSol, std::stod(f["radius_vs_sol"])));
      EXPECT_TRUE(sameBits(star.massVsSol, std::stod(f["mass_vs_sol"])));
      EXPECT_TRUE(sameBits(star.gravityWell, std::stod(f["gravity_well_au"])));
      EXPECT_EQ(std::to_string(star.naturalSatellitesHabitable), f["habitable_satellites"]);
      // In the single row of a slotless system, the planet columns are empty while the star
      // columns are still filled.
      if (slots == 0) {
        EXPECT_EQ("", f["number"]);
        EXPECT_EQ("", f["type"]);
        EXPECT_EQ("", f["life_code"]);
        continue;
      }
      // Row r describes slot r - 1, because row 0 is the header.
      const Planet& p = star.planets[r - 1];
      EXPECT_EQ(std::to_string(p.planetNumber), f["number"]);
      EXPECT_TRUE(sameBits(p.orbitalRadius, std::stod(f["orbital_radius"])));
      EXPECT_EQ(satelliteTypeText(p.satelliteType), f["type"]);
      EXPECT_TRUE(sameBits(p.circumferenceMantissa, std::stod(f["circumference_mantissa"])));
      EXPECT_TRUE(sameBits(p.density, std::stod(f["density"])));
      EXPECT_TRUE(sameBits(p.baseGravity, std::stod(f["base_gravity"])));
      // Booleans are written as the words true and false, true only for code 1.
      EXPECT_EQ(p.inEcosphere == 1 ? "true" : "false", f["in_ecosphere"]);
      EXPECT_EQ(atmosphereText(p.atmosphere), f["atmosphere"]);
      EXPECT_EQ(std::to_string(p.atmosphere), f["atmosphere_code"]);
      EXPECT_EQ(waterText(p.water), f["water"]);
      EXPECT_EQ(climateText(p.climate), f["climate"]);
      EXPECT_EQ(lifeText(p.life), f["life"]);
      EXPECT_EQ(std::to_string(p.life), f["life_code"]);
    }
  }
}

TEST(Export, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    const char* expected;
    const char* text;
  };
  // A field is quoted only when it holds a comma, a quote, LF or CR, and any quote inside is
  // doubled. Plain and empty text stay bare.
  const Case cases[] = {
      {"Balanced", "Balanced"},
      {"", ""},
      {"\"Biotoxins, exotic\"", "Biotoxins, exotic"},
      {"\"say \"\"hi\"\"\"", "say \"hi\""},
      {"\"two\nlines\"", "two\nlines"},
      {"\"cr\rhere\"", "cr\rhere"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, csvField(c.text)) << c.text;
  // A life text with a full stop and a sentence, as the report has them, needs no quotes.
  EXPECT_EQ(lifeText(9), csvField(lifeText(9)));
}

TEST(Export, NumbersAreTheShortestTextThatReadsBack) {
  // -0.0 must keep its sign, and sameBits tells it apart from 0.0. 74.80000000000001 needs all of
  // its digits to come back exact.
  for (double value : {0.1, 74.80000000000001, 0.00007, 1e300, -3.74, 0.0, -0.0, 11500.0}) {
    const std::string text = exactNumber(value);
    EXPECT_TRUE(sameBits(value, std::stod(text))) << text;
  }
  // Shortest: 0.1 is not written with the long tail of its binary value, and 11500 has no decimal
  // point and no exponent.
  EXPECT_EQ("0.1", exactNumber(0.1));
  EXPECT_EQ("11500", exactNumber(11500.0));
}

// The conditions written out again, plainly, from the codes the options promise.
bool plainlyEarthlike(const Planet& p) {
  // All the ranges are inclusive: a rock planet in the ecosphere with atmosphere 7 to 10, water 3
  // to 6 and climate 3 to 5. The census tally below uses the same ranges for its oxygen, water and
  // temperate counts.
  return p.satelliteType == RockPlanet && p.inEcosphere == 1 && p.atmosphere >= 7 &&
         p.atmosphere <= 10 && p.water >= 3 && p.water <= 6 && p.climate >= 3 && p.climate <= 5;
}

// Pairs a named Filter with a predicate written directly against star fields. Each test checks
// that the survey code accepts exactly the systems the predicate accepts.
struct SearchCase {
  const char* name;
  Filter filter;
  std::function<bool(const Star&)> direct;  // the same question asked without the survey code
};

// Five cases in a fixed order. The census filter test picks cases[1], the G or K case, by its
// index.
std::vector<SearchCase> searchCases() {
  std::vector<SearchCase> cases;
  Filter life;
  life.traits = kLife;
  life.countWorlds = true;
  // Passes when any reported slot has a life code from 6 to 10.
  cases.push_back({"life", life, [](const Star& s) {
                     for (int32_t i = 0; i < reportedSlots(s); ++i) {
                       if (s.planets[i].life >= 6 && s.planets[i].life <= 10) return true;
                     }
                     return false;
                   }});
  Filter gk;
  // Each letter of the string is one accepted class, so "GK" lets G or K through. minSlots is
  // checked against naturalSatellitesHabitable in the predicate.
  gk.classes = "GK";
  gk.stellarTypes = {5};
  gk.minSlots = 6;
  cases.push_back({"G or K, type 5, six slots", gk, [](const Star& s) {
                     return (s.starClass == 'G' || s.starClass == 'K') && s.stellarType == 5 &&
                            s.naturalSatellitesHabitable >= 6;
                   }});
  Filter twoGas;
  twoGas.type = GasGiant;
  twoGas.minWorlds = 3;
  twoGas.countWorlds = true;
  // A gas giant count of at least 3 across the reported slots. Each matching slot adds 1, because
  // the comparison counts as 1 or 0.
  cases.push_back({"three gas giants", twoGas, [](const Star& s) {
                     int gas = 0;
                     for (int32_t i = 0; i < reportedSlots(s); ++i)
                       gas += s.planets[i].satelliteType == GasGiant;
                     return gas >= 3;
                   }});
  Filter earthlike;
  earthlike.traits = kEarthlike;
  earthlike.countWorlds = true;
  cases.push_back({"earthlike", earthlike, [](const Star& s) {
                     for (int32_t i = 0; i < reportedSlots(s); ++i) {
                       if (plainlyEarthlike(s.planets[i])) return true;
                     }
                     return false;
                   }});
  Filter sentientOxygen;
  sentientOxygen.traits = kSentient | kOxygen;
  sentientOxygen.countWorlds = true;
  // Both traits must hold on the same world, life code 9 under an oxygen atmosphere of 7 to 10,
  // not on two different slots.
  cases.push_back({"sentient on an oxygen world", sentientOxygen, [](const Star& s) {
                     for (int32_t i = 0; i < reportedSlots(s); ++i) {
                       const Planet& p = s.planets[i];
                       if (p.life == 9 && p.atmosphere >= 7 && p.atmosphere <= 10) return true;
                     }
                     return false;
                   }});
  return cases;
}

// Holds systems with every kind of world, sentient beings included.
const KeyRange kRange = KeyRange::fromCount(-90000, 60000);

TEST(Find, FindsWhatAPlainLoopFindsInKeyOrderWhateverTheThreads) {
  for (const SearchCase& c : searchCases()) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> expected;
    // Covers every key from first to last inclusive: 60000 new stars per case, from -90000 to
    // -30001.
    for (int64_t key = kRange.first(); key < kRange.last() + 1;
         ++key) {
      if (c.direct(*freshSystem(static_cast<int32_t>(key))))
        expected.push_back(static_cast<int32_t>(key));
    }
    // An empty expected list would let a search that finds nothing pass, so the range must hold
    // matches for every case.
    ASSERT_FALSE(expected.empty()) << "pick a range where the filter matches";
    for (int jobs : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << jobs << " jobs");
      ScanControl control;
      control.jobs = jobs;
      control.cores = jobs;     // as many workers, however many cores run the test
      // 60000 keys in chunks of 777 make 78 chunks, the last one short, so workers finish their
      // chunks in a shuffled order.
      control.chunkKeys = 777;  // many chunks, finishing out of order
      std::vector<int32_t> found;
      // A limit of UINT64_MAX puts no cap on the number of matches, and a handler returning true
      // asks for more.
      const ScanEnd end = findSystems(kRange, c.filter, UINT64_MAX, control, [&](const Star& s) {
        found.push_back(s.key);
        return true;
      });
      EXPECT_EQ(ScanEnd::Complete, end);
      // Comparing whole vectors checks order as well as content. Matches have to reach the handler
      // in key order, even when later chunks finish first.
      EXPECT_EQ(expected, found);
    }
  }
}

TEST(Find, StopsAtTheLimitOrWhenTheHandlerSaysSo) {
  Filter life;
  life.traits = kLife;
  life.countWorlds = true;
  ScanControl control;
  control.jobs = 2;
  control.chunkKeys = 500;
  std::vector<int32_t> firstThree, all;
  // With a limit of 3, the search must deliver exactly the first three keys of the unlimited run,
  // not any three that happen to finish early.
  findSystems(kRange, life, 3, control, [&](const Star& s) {
    firstThree.push_back(s.key);
    return true;
  });
  findSystems(kRange, life, UINT64_MAX, control, [&](const Star& s) {
    all.push_back(s.key);
    return true;
  });
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(all.begin(), all.begin() + 3), firstThree);

  int calls = 0;
  // ++calls reaches 2 on the second call, so the handler returns false there. The scan then ends
  // as Stopped, with no third call.
  EXPECT_EQ(ScanEnd::Stopped, findSystems(kRange, life, UINT64_MAX, control,
                                          [&](const Star&) { return ++calls < 2; }));
  EXPECT_EQ(2, calls);
}

// The threads of this process, as the kernel lists them.
int threadsNow() {
  // On Linux, /proc/self/task has one entry per thread of the process. If it can't be opened, the
  // error goes to ignored, the loop doesn't run, and the count is 0.
  int n = 0;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ignored);
       it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

// Jobs beyond what the cores can run would only take turns with the workers scanning the chunks
// the caller needs first: a search asking for a thousand runs on as many workers as cores, and
// gives what one job gives.
TEST(Find, MoreJobsThanCoresStartOnlyAWorkerPerCore) {
  // The thread count before the scan; the workers may add at most cores threads on top of it.
  const int before = threadsNow();
  ScanControl control;
  // 1024 jobs asked for against 2 cores, so the thread count may rise by at most 2.
  control.jobs = 1024;
  control.cores = 2;
  control.chunkKeys = 500;
  int most = 0;
  std::vector<int32_t> found;
  // A default Filter passes every key, so the limit of 20000 is what stops the search.
  EXPECT_EQ(ScanEnd::Complete, findSystems(kRange, Filter{}, 20000, control, [&](const Star& s) {
              // The count is sampled from inside the handler, while the workers are still running.
              most = std::max(most, threadsNow());
              found.push_back(s.key);
              return true;
            }));
  EXPECT_LE(most, before + 2);
  ASSERT_EQ(20000u, found.size());
  // With every key passing, the 20000th key in order is -90000 + 19999 = -70001, which shows
  // nothing was skipped or reordered.
  EXPECT_EQ(kRange.first() + 19999, found.back());
  // By the time findSystems returns, every worker thread has ended and the count is back to where
  // it started.
  EXPECT_EQ(before, threadsNow()) << "every worker is joined";
}

// The single-match search the viewer's N and Shift+N use: the nearest passing key on either
// side, never the key itself, whatever the threads.
TEST(Find, NearestFindsTheClosestPassingKeyOnEitherSide) {
  for (const SearchCase& c : searchCases()) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> passing;
    for (int64_t key = kRange.first(); key < kRange.last() + 1;
         ++key) {
      if (c.direct(*freshSystem(static_cast<int32_t>(key))))
        passing.push_back(static_cast<int32_t>(key));
    }
    ASSERT_GE(passing.size(), 3u) << "pick a range where the filter matches";
    // From a passing key, the neighbours in the list are the answers.
    const int32_t from = passing[passing.size() / 2];
    for (int jobs : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << jobs << " jobs");
      ScanControl control;
      control.jobs = jobs;
      control.cores = jobs;  // as many workers, however many cores run the test
      control.chunkKeys = 777;
      // The search starts from a passing key, so getting its neighbour rather than from itself
      // shows the starting key is excluded.
      const Nearest next = findNearest(from, Direction::Forward, c.filter, control);
      const Nearest previous = findNearest(from, Direction::Backward, c.filter, control);
      EXPECT_EQ(ScanEnd::Complete, next.end);
      EXPECT_EQ(passing[passing.size() / 2 + 1], next.key);
      EXPECT_EQ(ScanEnd::Complete, previous.end);
      EXPECT_EQ(passing[passing.size() / 2 - 1], previous.key);
    }
  }
}

TEST(Find, NearestStopsAtTheEndsAndWhenInterrupted) {
  ScanControl control;
  control.jobs = 2;
  Filter none;
  // A default Filter passes every key. Past INT32_MAX and before INT32_MIN there is nothing left,
  // so these searches find no key, while one step in from each end finds that end.
  EXPECT_EQ(std::nullopt, findNearest(INT32_MAX, Direction::Forward, none, control).key);
  EXPECT_EQ(std::nullopt, findNearest(INT32_MIN, Direction::Backward, none, control).key);
  EXPECT_EQ(INT32_MAX, findNearest(INT32_MAX - 1, Direction::Forward, none, control).key);
  EXPECT_EQ(INT32_MIN, findNearest(INT32_MIN + 1, Direction::Backward, none, control).key);

  // The flag is set before the call, so the search gives up with no key, even though with every
  // key passing, -1 would be found.
  std::atomic<bool> interrupted{true};
  control.interrupted = &interrupted;
  const Nearest stopped = findNearest(0, Direction::Backward, none, control);
  EXPECT_EQ(ScanEnd::Interrupted, stopped.end);
  EXPECT_EQ(std::nullopt, stopped.key);
}

// Within a run of keys (a sector's), the search stops at the run's ends: a passing key just
// beyond is not an answer, and a key at the end has nothing further.
TEST(Find, NearestStaysWithinTheKeysItIsGiven) {
  ScanControl control;
  Filter none;
  const KeyRange within = KeyRange::fromCount(100, 10);  // keys 100 to 109
  // The start key is never returned, so the search forward from 100 lands on 101, the next key
  // that passes.
  EXPECT_EQ(101, findNearest(100, Direction::Forward, none, control, within).key);
  EXPECT_EQ(108, findNearest(109, Direction::Backward, none, control, within).key);
  EXPECT_EQ(std::nullopt, findNearest(109, Direction::Forward, none, control, within).key);
  EXPECT_EQ(std::nullopt, findNearest(100, Direction::Backward, none, control, within).key);
  // A range ending at INT32_MAX - 1. From INT32_MAX, which lies outside it, a forward search finds
  // nothing, and a backward one finds the range's last key.
  const KeyRange lastKeys = KeyRange::upToLast(INT32_MAX - 1);
  EXPECT_EQ(std::nullopt, findNearest(INT32_MAX, Direction::Forward, none, control, lastKeys).key);
  EXPECT_EQ(INT32_MAX - 1,
            findNearest(INT32_MAX, Direction::Backward, none, control, lastKeys).key);
}

TEST(Find, AnInterruptedScanEndsWithoutFinishing) {
  std::atomic<bool> interrupted{true};
  ScanControl control;
  control.jobs = 2;
  control.interrupted = &interrupted;
  Filter none;
  int calls = 0;
  // Keys up to 0 would take long to scan in full. With the flag already set, no system reaches the
  // handler and the call ends as Interrupted, and the census below ends the same way.
  EXPECT_EQ(ScanEnd::Interrupted,
            findSystems(KeyRange::upToLast(0), none, UINT64_MAX, control, [&](const Star&) {
              ++calls;
              return true;
            }));
  EXPECT_EQ(0, calls);
  Tally tally;
  EXPECT_EQ(ScanEnd::Interrupted, takeCensus(KeyRange::upToLast(0), none, control, tally));
}

// The census tables built from the systems directly: texts from the report, the star's own
// description string, every reported slot.
std::map<std::string, std::map<std::string, uint64_t>> plainCensus(const Filter* filter,
                                                                   const SearchCase* direct) {
  // Maps table name to row label to count. With a null filter every key is counted; otherwise only
  // the predicate in direct decides, and the filter pointer is only tested for null.
  std::map<std::string, std::map<std::string, uint64_t>> t;
  for (int64_t key = kRange.first(); key < kRange.last() + 1; ++key) {
    const auto made = freshSystem(static_cast<int32_t>(key));
    const Star& s = *made;
    if (filter && !direct->direct(s)) continue;
    ++t["star_class"][std::string(1, s.starClass)];
    ++t["stellar_type"][std::to_string(s.stellarType)];
    ++t["description"][s.description];
    ++t["slots"][std::to_string(reportedSlots(s))];
    // One flag per trait for the whole system, so a system counts once in systems_with however
    // many of its worlds qualify.
    bool with[7] = {};
    for (int32_t i = 0; i < reportedSlots(s); ++i) {
      const Planet& p = s.planets[i];
      ++t["planet_type"][satelliteTypeText(p.satelliteType)];
      ++t["atmosphere"][atmosphereText(p.atmosphere)];
      ++t["water"][waterText(p.water)];
      ++t["climate"][climateText(p.climate)];
      ++t["life"][lifeText(p.life)];
      with[0] |= p.life >= 6 && p.life <= 10;
      with[1] |= p.life == 9;
      with[2] |= p.atmosphere >= 7 && p.atmosphere <= 10;
      with[3] |= p.water >= 3 && p.water <= 6;
      with[4] |= p.climate >= 3 && p.climate <= 5;
      with[5] |= p.inEcosphere == 1;
      with[6] |= plainlyEarthlike(p);
    }
    const char* names[7] = {"life",      "sentient",  "oxygen",   "water",
                            "temperate", "ecosphere", "earthlike"};
    // Adds 0 for systems without the trait, so all seven names get a row even when their count is
    // zero.
    for (int i = 0; i < 7; ++i) t["systems_with"][names[i]] += with[i] ? 1 : 0;
    // A single row with an empty label holds the number of systems that passed.
    ++t["systems"][""];
  }
  return t;
}

void expectCensusEquals(const std::map<std::string, std::map<std::string, uint64_t>>& plain,
                        const json& census) {
  // scanned is every key in the range (60000 here) whether or not it passed, while systems counts
  // only those that passed.
  EXPECT_EQ(kRange.count(), census.at("scanned").get<uint64_t>());
  EXPECT_EQ(plain.at("systems").at(""), census.at("systems").get<uint64_t>());
  for (const char* table : {"star_class", "stellar_type", "description", "slots", "planet_type",
                            "atmosphere", "water", "climate", "life", "systems_with"}) {
    SCOPED_TRACE(table);
    std::map<std::string, uint64_t> got;
    // Each table is compared as a whole map, so an extra row, a missing row or a different label
    // fails just as a wrong count does. A table absent from the plain tally must come out empty.
    for (const auto& [row, count] : census.at(table).items()) got[row] = count.get<uint64_t>();
    const auto want = plain.count(table) ? plain.at(table) : std::map<std::string, uint64_t>{};
    EXPECT_EQ(want, got);
  }
}

TEST(Census, CountsWhatAPlainTallyCountsWhateverTheThreads) {
  const auto plain = plainCensus(nullptr, nullptr);
  // Without any sentient world in the range, the sentient row and the rarer texts would go
  // untested.
  ASSERT_GT(plain.at("systems_with").at("sentient"), 0u) << "the range should hold every kind";
  std::string first;
  for (int jobs : {1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << jobs << " jobs");
    ScanControl control;
    control.jobs = jobs;
    control.cores = jobs;  // as many workers, however many cores run the test
    control.chunkKeys = 777;
    Tally tally;
    ASSERT_EQ(ScanEnd::Complete, takeCensus(kRange, Filter{}, control, tally));
    const std::string text = censusJson(tally).dump();
    expectCensusEquals(plain, json::parse(text));
    // The JSON, text and CSV output of the first run are kept, and every later run must match them
    // byte for byte, so the output doesn't depend on how many workers ran.
    if (first.empty()) first = text + censusText(tally) + censusCsv(tally);
    EXPECT_EQ(first, text + censusText(tally) + censusCsv(tally));
  }
}

TEST(Census, CountsOnlyTheSystemsThatPassTheFilter) {
  const std::vector<SearchCase> cases = searchCases();
  // cases[1] is the G or K, type 5, six slots case, so a filter on the star alone is tested
  // against the census counts.
  const SearchCase& gk = cases[1];
  const auto plain = plainCensus(&gk.filter, &gk);
  ScanControl control;
  control.jobs = 2;
  Tally tally;
  ASSERT_EQ(ScanEnd::Complete, takeCensus(kRange, gk.filter, control, tally));
  expectCensusEquals(plain, json::parse(censusJson(tally).dump()));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A find line names each world by the slot number that --select and End use (slot k is record
// k - 1), with the report's planet number beside it.
TEST(FindLine, NamesWorldsBySlotWithThePlanetNumber) {
  Filter life;
  life.traits = kLife;
  life.countWorlds = true;
  ScanControl control;
  control.jobs = 2;
  int worlds = 0;
  // At most 20 matching systems from the first 2000000 keys, scanned by two workers.
  findSystems(KeyRange::fromCount(0, 2000000), life, 20, control, [&](const Star& star) {
    const std::string line = summaryLine(star, life);
    std::size_t at = 0;
    // Each occurrence of "slot " must read as "slot K (planet #P)", where K counts from 1 and lies
    // within the reported slots.
    while ((at = line.find("slot ", at)) != std::string::npos) {
      int slot = 0, planet = 0;
      EXPECT_EQ(2, std::sscanf(line.c_str() + at, "slot %d (planet #%d)", &slot, &planet)) << line;
      EXPECT_GE(slot, 1) << line;
      EXPECT_LE(slot, reportedSlots(star)) << line;
      // An out-of-range slot ends the search here instead of indexing past the reported slots.
      if (slot < 1 || slot > reportedSlots(star)) return false;
      const Planet& p = star.planets[static_cast<std::size_t>(slot - 1)];
      EXPECT_EQ(p.planetNumber, planet) << line;
      // The slot named in the line must be one the filter counts as a world, not just any slot in
      // the system.
      EXPECT_TRUE(life.isWorld(p)) << line;
      ++worlds;
      // Steps over the five characters of "slot " so that the next find looks for the next world.
      at += 5;
    }
    return true;
  });
  // At least 20 worlds across the 20 systems, which shows each system found names at least one
  // world.
  EXPECT_GE(worlds, 20);
}

}  // namespace
}  // namespace orvane
