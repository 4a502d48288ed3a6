// The star stages: class roll, figures by table, mass and gravity well.
// A result without a table row leaves its fields as the previous generation left them.
#include "stages.h"
#include "tables_star.h"

namespace orvane {

using namespace tables;

int32_t rollStellarType(Dice& dice, Trace& trace) {
  return lookup(kStellarTypes, rollDice(dice, trace, 10, 1))->stellarType;
}

void rollClass(Star& star, Dice& dice, Trace& trace) {
  const ClassRow* row = lookup(kClassRolls, rollOpenEnded(dice, trace, 0));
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

void lookUpProperties(Star& star) {
  const PropertyRow* row = lookupClass(kProperties, star.starClass);
  if (row == nullptr) return;
  int32_t column = lookup(kBrightnessColumns, star.brightness)->column;
  star.colourIndex = row->colourIndex[column];
  star.description = kColourDescriptions[star.colourIndex];
  if (star.stellarType < 1 || star.stellarType > 5) return;
  const Figures& figures = row->figures[star.stellarType - 1][column];
  if (!figures.known) return;
  star.brightnessVsSol = figures.brightnessVsSol;
  star.radiusVsSol = figures.radiusVsSol;
}

void estimateMass(Star& star) {
  if (const MassRow* row = lookup(kMasses, star.brightnessVsSol)) star.massVsSol = row->massVsSol;
}

void computeGravityWell(Star& star) {
  star.gravityWell = star.radiusVsSol * kGravityWellPerSolarRadius;
}

}  // namespace orvane
