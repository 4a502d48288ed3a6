// The star tables: what the class roll yields, the luminosity, radius and colour of each class,
// type and brightness column, the mass bands. The 'A' and 'S' rows are kept although no class
// roll yields those letters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "lookup.h"
#include "orvane/generation/star.h"

namespace orvane::tables {

enum class CentreKind { Phenomenon, Cluster, Star };

struct ClassRow {
  Range range;  // upward open-ended percentile result
  char starClass;
  CentreKind kind;
  bool rerollTypeFour;  // 'K' and 'M' have no type 4 figures, so they roll the type again
};

inline constexpr std::array<ClassRow, 9> kClassRolls{{
    {{201, kHighest}, 'P', CentreKind::Phenomenon, false},
    {{161, 200}, 'N', CentreKind::Star, false},
    {{141, 160}, 'O', CentreKind::Star, false},
    {{121, 140}, 'B', CentreKind::Star, false},
    // 96 itself never comes out of an upward roll; the row starts there so the table has no gap.
    {{96, 120}, 'C', CentreKind::Cluster, false},
    {{87, 95}, 'F', CentreKind::Star, false},
    {{82, 86}, 'G', CentreKind::Star, false},
    {{71, 81}, 'K', CentreKind::Star, true},
    {{kLowest, 70}, 'M', CentreKind::Star, true},
}};

// The public list of classes holds exactly the classes the table rolls.
constexpr bool classesListed() {
  std::size_t listed = 0;
  while (kStarClasses[listed] != '\0') ++listed;
  if (listed != kClassRolls.size()) return false;
  for (const ClassRow& row : kClassRolls) {
    bool found = false;
    for (std::size_t i = 0; i < listed; ++i) found = found || kStarClasses[i] == row.starClass;
    if (!found) return false;
  }
  return true;
}
static_assert(classesListed(), "kStarClasses and kClassRolls name the same classes");

inline constexpr char kPhenomenonMessage[] =
    " Phenomenon Mostly brown dwarfs, but also includes black holes, neutron, dwarf, pulsar and "
    "variable stars, and nebulae\n";

struct StellarTypeRow {
  Range range;  // face of one ten-sided die
  int32_t stellarType;
};

inline constexpr std::array<StellarTypeRow, 5> kStellarTypes{{
    {{kLowest, 6}, 5},
    {{7, 7}, 4},
    {{8, 8}, 3},
    {{9, 9}, 2},
    {{10, kHighest}, 1},
}};

// Colour descriptions by colour index; the viewer colours the star by the same index.
// Views, so that copying one into the star's description needs no strlen.
inline constexpr std::array<std::string_view, 17> kColourDescriptions{{
    "Extremely bright blue-white",
    "Very bright blue-white",
    "Blue-white",
    "Bluish white",
    "White",
    "Yellowish white",
    "Whitish yellow",
    "Yellow",
    "Orangish yellow",
    "Yellowish orange",
    "Orange",
    "Reddish orange",
    "Orangish red",
    "Bright red",
    "Deep red",
    "Dull red",
    "Dim red",
}};

struct BrightnessColumnRow {
  Range range;  // brightness digit
  int32_t column;
};

inline constexpr std::array<BrightnessColumnRow, 3> kBrightnessColumns{{
    {{kLowest, 3}, 0},
    {{4, 6}, 1},
    {{7, kHighest}, 2},
}};

struct Figures {
  bool known;  // false: the class has no figures for this type, and the star keeps its old ones
  double brightnessVsSol;
  double radiusVsSol;
};

struct PropertyRow {
  char starClass;
  std::array<int32_t, 3> colourIndex;  // by brightness column
  // by stellar type 1..5, then brightness column; a class without any figures ('N', 'S') only
  // changes its colour
  std::array<std::array<Figures, 3>, 5> figures;
};

namespace detail {
constexpr Figures f(double brightness, double radius) { return {true, brightness, radius}; }
constexpr Figures kNone{false, 0.0, 0.0};
constexpr std::array<Figures, 3> kNoType{{kNone, kNone, kNone}};
constexpr std::array<std::array<Figures, 3>, 5> kNoFigures{
    {kNoType, kNoType, kNoType, kNoType, kNoType}};
}  // namespace detail

inline constexpr std::array<PropertyRow, 9> kProperties{{
    {'O',
     {{0, 0, 0}},
     {{{{detail::f(4000000, 12), detail::f(2000000, 18), detail::f(1000000, 24)}},
       {{detail::f(1000000, 9), detail::f(500000, 6), detail::f(100000, 3)}},
       {{detail::f(1000000, 9), detail::f(500000, 6), detail::f(100000, 3)}},
       {{detail::f(1000000, 9), detail::f(500000, 6), detail::f(100000, 3)}},
       {{detail::f(1000000, 6), detail::f(100000, 3), detail::f(10000, 2)}}}}},
    {'B',
     {{1, 1, 1}},
     {{{{detail::f(1000000, 20), detail::f(600000, 20), detail::f(300000, 21)}},
       {{detail::f(80000, 5), detail::f(50000, 5), detail::f(20000, 5.5)}},
       {{detail::f(40000, 3), detail::f(9000, 3), detail::f(6000, 3)}},
       {{detail::f(40000, 3), detail::f(9000, 2.6), detail::f(5000, 2)}},
       {{detail::f(8000, 2), detail::f(4000, 1.6), detail::f(900, 1.2)}}}}},
    {'A',
     {{2, 2, 2}},
     {{{{detail::f(200000, 27), detail::f(100000, 30), detail::f(90000, 40)}},
       {{detail::f(9000, 7), detail::f(9500, 5), detail::f(10000, 5.5)}},
       {{detail::f(5000, 4), detail::f(3000, 4), detail::f(900, 4)}},
       {{detail::f(1000, 2), detail::f(600, 2), detail::f(200, 2)}},
       {{detail::f(500, 1), detail::f(100, 1), detail::f(60, 0.9)}}}}},
    {'F',
     {{3, 4, 5}},
     {{{{detail::f(80000, 40), detail::f(60000, 60), detail::f(30000, 80)}},
       {{detail::f(5000, 10), detail::f(4000, 15), detail::f(2000, 20)}},
       {{detail::f(700, 3), detail::f(200, 3.3), detail::f(160, 7)}},
       {{detail::f(100, 2), detail::f(90, 2.6), detail::f(50, 3)}},
       {{detail::f(10, 0.7), detail::f(5, 0.7), detail::f(3, 0.7)}}}}},
    {'G',
     {{6, 7, 8}},
     {{{{detail::f(30000, 100), detail::f(20000, 140), detail::f(11000, 200)}},
       {{detail::f(2000, 25), detail::f(2000, 30), detail::f(2000, 50)}},
       {{detail::f(200, 9), detail::f(300, 20), detail::f(400, 26)}},
       {{detail::f(50, 3), detail::f(30, 4), detail::f(11, 6)}},
       {{detail::f(1.0, 0.7), detail::f(0.5, 0.6), detail::f(0.1, 0.5)}}}}},
    {'K',
     {{9, 10, 11}},
     {{{{detail::f(13000, 240), detail::f(13000, 300), detail::f(13000, 500)}},
       {{detail::f(1200, 90), detail::f(1700, 120), detail::f(1900, 260)}},
       {{detail::f(500, 35), detail::f(700, 80), detail::f(900, 160)}},
       detail::kNoType,
       {{detail::f(0.07, 0.5), detail::f(0.01, 0.3), detail::f(0.008, 0.26)}}}}},
    {'M',
     {{12, 13, 13}},
     {{{{detail::f(11000, 900), detail::f(11000, 1000), detail::f(11500, 2000)}},
       {{detail::f(2000, 370), detail::f(2000, 500), detail::f(2300, 900)}},
       {{detail::f(900, 370), detail::f(1000, 300), detail::f(1000, 200)}},
       detail::kNoType,
       {{detail::f(0.001, 0.25), detail::f(0.0005, 0.2), detail::f(0.00007, 0.1)}}}}},
    {'N', {{14, 14, 15}}, detail::kNoFigures},
    {'S', {{16, 16, 16}}, detail::kNoFigures},
}};

struct MassRow {
  Below range;  // brightnessVsSol
  double massVsSol;
};

// Nothing at or above 1000000: such a star keeps the mass it had.
inline constexpr std::array<MassRow, 11> kMasses{{
    {{0.001}, 0.0167},
    {{0.01}, 0.0667},
    {{0.05}, 0.2},
    {{0.1}, 0.333},
    {{1}, 1.0},
    {{10}, 2.0},
    {{100}, 3.0},
    {{1000}, 4.0},
    {{10000}, 6.0},
    {{100000}, 10.0},
    {{1000000}, 30.0},
}};

static_assert(boundsAscend(kMasses), "kMasses is searched with lookupAscending");

// The rows of the random rolls by result, built from the tables above.
inline constexpr IndexedTable<kClassRolls, 1, 201> kClassByRoll{};
inline constexpr IndexedTable<kStellarTypes, 1, 10> kStellarTypeByFace{};
inline constexpr IndexedTable<kBrightnessColumns, -1, 10> kBrightnessColumnByDigit{};
inline constexpr ClassIndex<kProperties> kPropertiesByClass{};

constexpr double kGravityWellPerSolarRadius = 3.74;  // astronomical units

}  // namespace orvane::tables
