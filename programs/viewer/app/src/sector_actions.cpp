/*
 * Turns W, A, S and D moves into keys shown within the optional sector, and supplies the hex label
 * and window title for the shown key. Without a sector, `move` explains how to start one, while
 * `hex` and `title` return nothing.
 */
#include "app/sector_actions.h"

namespace orvane {

void SectorActions::move(HexMove move) {
  if (!sector_) {
    context_.status().tell(
        "W, A, S and D move between the hexes of a sector; start orvane with --sector KEY");
    return;
  }
  const SectorStep to = moveInSector(*sector_, context_.shown().key, move);
  if (!to.key) {
    context_.status().tell(to.why);
    return;
  }
  context_.showKey(*to.key, History::Keep);
}

std::optional<std::string> SectorActions::hex(int32_t shown) const {
  if (!sector_) return std::nullopt;
  const std::optional<Hex> at = sector_->hexOf(shown);
  if (!at) return std::nullopt;
  return hexNumber(*at);
}

std::string SectorActions::title(int32_t shown) const {
  if (!sector_) return {};
  const char* base = context_.baseTitle();
  const std::string hex = sectorTitle(base, *sector_, shown);
  // `sectorTitle` returns the base unchanged for a key outside the sector, and that case gives an
  // empty title.
  return hex == base ? std::string() : hex;
}

}  // namespace orvane
