// The star stages: class roll, figures by table, mass and gravity well.
// A result without a table row leaves its fields as the previous generation left them.
#include "stages.h"
#include "tables_star.h"

namespace orvane {

using namespace tables;

// Faces 1 to 6 of the d10 give type 5 and faces 7, 8, 9 and 10 give types 4, 3, 2 and 1, so type 5
// comes up six times in ten.
template <class D, class Tr>
int32_t rollStellarType(D& dice, Tr& trace) {
  return kStellarTypeByFace.find(rollDice(dice, trace, 10, 1))->stellarType;
}

template <class D, class Tr>
void rollClass(Star& star, D& dice, Tr& trace) {
  // One upward open-ended roll picks the row. A phenomenon sets only the class and leaves
  // brightness and type as they were; a cluster stores its star count in brightness.
  const ClassRow* row = kClassByRoll.find(rollOpenEnded(dice, trace, 0));
  switch (row->kind) {
    case CentreKind::Phenomenon:
      star.starClass = row->starClass;
      trace.put(kPhenomenonMessage);
      return;
    case CentreKind::Cluster: {
      int32_t stars = rollDice(dice, trace, 5, 1);
      int32_t type = rollStellarType(dice, trace);
      star.starClass = row->starClass;
      star.brightness = stars;
      star.stellarType = type;
      trace.put(" Cluster, ", stars,
                " stars with significant gravitational influence on one another\n");
      return;
    }
    case CentreKind::Star: {
      // The brightness digit runs from 0 to 9.
      int32_t brightness = rollDice(dice, trace, 10, 1) - 1;
      int32_t type = rollStellarType(dice, trace);
      while (row->rerollTypeFour && type == 4) type = rollStellarType(dice, trace);
      star.starClass = row->starClass;
      star.brightness = brightness;
      star.stellarType = type;
      return;
    }
  }
}

// For example, 'G' with brightness 5 falls in column 1, giving colour 7 ("Yellow"); type 5 then
// gives 0.5 times Sol's brightness and radius 0.6.
void lookUpProperties(Star& star) {
  const PropertyRow* row = kPropertiesByClass.find(star.starClass);
  if (row == nullptr) return;
  int32_t column = kBrightnessColumnByDigit.find(star.brightness)->column;
  star.colourIndex = row->colourIndex[column];
  // A scan rolls the same few descriptions over and over: most keys need no write at all.
  const std::string_view description = kColourDescriptions[star.colourIndex];
  if (star.description != description)
    star.description.assign(description.data(), description.size());
  // A type left outside 1 to 5, for instance by a phenomenon, keeps the new colour but gets no
  // figures.
  if (star.stellarType < 1 || star.stellarType > 5) return;
  const Figures& figures = row->figures[star.stellarType - 1][column];
  if (!figures.known) return;
  star.brightnessVsSol = figures.brightnessVsSol;
  star.radiusVsSol = figures.radiusVsSol;
}

// This is the colour step of lookUpProperties alone, with no description and no figures.
void lookUpColour(Star& star) {
  const PropertyRow* row = kPropertiesByClass.find(star.starClass);
  if (row == nullptr) return;
  star.colourIndex = row->colourIndex[kBrightnessColumnByDigit.find(star.brightness)->column];
}

// For example, brightness 0.5 lies below the bound 1 and gives mass 1.0. With no matching row, the
// old mass stays.
void estimateMass(Star& star) {
  if (const MassRow* row = lookupAscending(kMasses, star.brightnessVsSol))
    star.massVsSol = row->massVsSol;
}

// For example, radius 0.6 gives 0.6 × 3.74 = 2.244.
void computeGravityWell(Star& star) {
  star.gravityWell = star.radiusVsSol * kGravityWellPerSolarRadius;
}

// These explicit instantiations let other files link to the templates defined here.
#define ORVANE_INSTANTIATE(D, Tr)                   \
  template int32_t rollStellarType<D, Tr>(D&, Tr&); \
  template void rollClass<D, Tr>(Star&, D&, Tr&);
ORVANE_INSTANTIATE_FOR_TRACES(ORVANE_INSTANTIATE)
#undef ORVANE_INSTANTIATE

}  // namespace orvane
