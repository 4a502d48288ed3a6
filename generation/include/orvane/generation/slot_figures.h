// The measured figures of a slot as people read them: one row per figure, shared by the console
// report, the viewer's panel and the HTML sheets, so that each figure's words, unit and digits are
// written once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvane/generation/planet.h"

namespace orvane {

struct SlotFigure {
  const char* label;    // the report's words: "Escape Velocity"
  const char* unit;     // after the value in the report ("KPS"), or null for none
  const char* pattern;  // printf pattern of the value: "%f"
  double (*value)(const Planet&);
  // For a figure written as value x 10^exponent (the circumference), the exponent; else null.
  int32_t (*exponent)(const Planet&);
  // Whether the figure means anything for a slot of this kind: an asteroid field or an empty
  // orbit has no circumference, density, gravity or escape velocity (the tables leave zeros).
  bool ofBodiesOnly;
};

enum class SlotFigureId {
  OrbitalRadius,
  OrbitalSpeed,
  RotationalSpeed,
  Circumference,
  Density,
  BaseGravity,
  EscapeVelocity,
};

const SlotFigure& slotFigure(SlotFigureId id);

// The value as the report prints it: the pattern, then " x 10^N" for a figure with an exponent;
// no unit.
std::string slotFigureValue(const SlotFigure& figure, const Planet& planet);

// The report's line: "   Escape Velocity = 5.500000 KPS\n".
std::string slotFigureLine(const SlotFigure& figure, const Planet& planet);

// Whether `figure` applies to `planet`'s kind of slot (see SlotFigure::ofBodiesOnly).
bool slotFigureApplies(const SlotFigure& figure, const Planet& planet);

}  // namespace orvane
