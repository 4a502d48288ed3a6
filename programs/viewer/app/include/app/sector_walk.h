// Moving about a sector in the viewer: W, S, A and D to the neighbouring hexes, N and Shift+N
// through the hexes whose systems pass the filters, and the title that names the hex shown.
// Pure: no window, no threads (a sector holds at most 9801 keys, looked at in a moment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/stepping.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

enum class HexMove { Up, Down, Left, Right };

// Where a move or step goes: the key to show, or nothing and the line that says why.
struct SectorStep {
  std::optional<int32_t> key;
  std::string why;
};

// The hex next to the one holding `shown`, or why there is none: the sector's edge, or a
// system that is not one of the sector's.
SectorStep moveInSector(const Sector& sector, int32_t shown, HexMove move);

// The next (Forward) or previous hex in hex order from the one holding `shown` whose system
// passes `filter` (every hex passes an empty one), or why there is none: the sector ends there.
SectorStep stepInSector(const Sector& sector, int32_t shown, Direction direction,
                        const Filter& filter);

// "Orvane - hex 0304 (1765500023)" while a hex of the sector is shown; `base` otherwise.
std::string sectorTitle(const char* base, const Sector& sector, int32_t shown);

}  // namespace orvane
