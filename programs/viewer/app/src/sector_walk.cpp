/*
 * Moves and steps between the hexes of a sector, and words why a move stops. Both `moveInSector`
 * and `stepInSector` first refuse a key outside the sector. `moveInSector` finds the requested
 * move in `kMoves` and applies its column and row offset, refusing a hex past the edge.
 * `stepInSector` scans only the sector's key range for the nearest passing key in the given
 * direction. `sectorTitle` adds the hex number and key to a window title.
 */
#include "app/sector_walk.h"

#include "orvane/survey/scan.h"

namespace orvane {
namespace {

// Each move: the step in column and row, and the words for the edge that stops it.
struct MoveRow {
  HexMove move;
  int columns;
  int rows;
  const char* edge;
  const char* beyond;
};
constexpr MoveRow kMoves[] = {
    {HexMove::Up, 0, -1, "top row", "no hex above it"},
    {HexMove::Down, 0, 1, "bottom row", "no hex below it"},
    {HexMove::Left, -1, 0, "first column", "no hex to its left"},
    {HexMove::Right, 1, 0, "last column", "no hex to its right"},
};

std::string notInSector(const Sector& sector, int32_t shown) {
  return "key " + std::to_string(shown) + " is not in the sector of " +
         sectorSizeText(sector.size()) + " hexes from key " + std::to_string(sector.first()) +
         "; W, A, S, D, N and Shift+N move only within it";
}

}  // namespace

SectorStep moveInSector(const Sector& sector, int32_t shown, HexMove move) {
  const std::optional<Hex> from = sector.hexOf(shown);
  if (!from) return {std::nullopt, notInSector(sector, shown)};
  for (const MoveRow& row : kMoves) {
    if (row.move != move) continue;
    // Moving up from column 3, row 5 gives column 3, row 4, and `contains` decides whether that
    // hex exists in the sector.
    const Hex to{from->column + row.columns, from->row + row.rows};
    if (!sector.contains(to)) {
      return {std::nullopt, "hex " + hexNumber(*from) + " is in the sector's " + row.edge +
                                "; there is " + row.beyond};
    }
    return {sector.keyOf(to), {}};
  }
  // Reached only for a move absent from `kMoves`, giving neither a key nor a reason.
  return {};
}

SectorStep stepInSector(const Sector& sector, int32_t shown, Direction direction,
                        const Filter& filter) {
  const std::optional<Hex> from = sector.hexOf(shown);
  if (!from) return {std::nullopt, notInSector(sector, shown)};
  const bool forward = direction == Direction::Forward;
  const KeyRange keys = sector.range();
  // A sector is small: one worker, which the calling thread waits for.
  const std::optional<int32_t> found =
      findNearest(shown, direction, filter, ScanControl{}, keys).key;
  if (found) return {*found, {}};
  const std::string hex = hexNumber(*from);
  // A shown key at the range's end in the step's direction means there was nothing left to scan;
  // otherwise hexes remained but none passed the filters.
  if (shown == (forward ? keys.last() : keys.first())) {
    return {std::nullopt, nothingFurther("hex " + hex + " is the sector's " +
                                             (forward ? "last" : "first") + " hex",
                                         direction)};
  }
  return {std::nullopt, nothingFurther("no hex " + std::string(stepSide(direction)) + " " + hex +
                                           " in the sector passes the filters",
                                       direction)};
}

std::string sectorTitle(const char* base, const Sector& sector, int32_t shown) {
  const std::optional<Hex> hex = sector.hexOf(shown);
  if (!hex) return base;
  return std::string(base) + " - hex " + hexNumber(*hex) + " (" + std::to_string(shown) + ")";
}

}  // namespace orvane
