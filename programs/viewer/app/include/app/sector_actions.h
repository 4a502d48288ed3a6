// W, S, A and D: the neighbouring hexes of a sector, and the window's title that names the hex
// shown. Without a sector the keys only say how to get one. Every refusal is told: the window
// says it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/action_context.h"
#include "app/sector_walk.h"
#include "orvane/survey/sector.h"

namespace orvane {

class SectorActions {
 public:
  SectorActions(ActionContext& context, const std::optional<Sector>& sector)
      : context_(context), sector_(sector) {}

  // The neighbouring hex, shown as Ctrl+V shows a key; at the sector's edge, a line.
  void move(HexMove move);
  // "Orvane - hex 0304 (1765500023)" while a hex of the sector is shown; empty otherwise.
  std::string title(int32_t shown) const;
  // "0304" while a hex of the sector is shown.
  std::optional<std::string> hex(int32_t shown) const;

 private:
  ActionContext& context_;
  const std::optional<Sector>& sector_;
};

}  // namespace orvane
