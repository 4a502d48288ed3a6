// The orbit diagram of a sheet: the star, each reported slot at its orbital radius on a
// logarithmic AU axis, the ecosphere band and the trait letters. Private to the library.
#pragma once

#include <cstdint>
#include <string>

#include "orvane/generation/star.h"

namespace orvane::html {

// The diagram as an inline <svg>, its pattern ids made unique by the star's key, so that a page
// may hold many.
std::string orbitDiagram(const Star& star);

// The caption that explains the diagram's marks; only for a system with reported slots.
extern const char kOrbitLegend[];

}  // namespace orvane::html
