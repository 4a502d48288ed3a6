/*
 * Reads and writes sector sizes and hex numbers, refuses a sector that would run past the last
 * key, and maps a key to its hex. A sector's hexes run column by column from its first key.
 */
#include "orvane/survey/sector.h"

#include <cstdio>

#include "orvane/generation/key_range.h"

namespace orvane {
namespace {

// One side of a size: one or two digits, 1 to 99. Longer text ("007") is refused rather than
// read, so that no number grows without bound.
bool readSide(std::string_view text, int& side) {
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The digit check above keeps value at 99 at most, so the bound of kMaxSectorSide can only
  // narrow it.
  if (value < 1 || value > kMaxSectorSide) return false;
  side = value;
  return true;
}

}  // namespace

std::string readSectorSize(std::string_view text, SectorSize& size) {
  // The first 'x' splits the text; "8x10x3" fails because "10x3" holds a non-digit.
  const std::size_t x = text.find('x');
  SectorSize read;
  if (x == std::string_view::npos || !readSide(text.substr(0, x), read.columns) ||
      !readSide(text.substr(x + 1), read.rows)) {
    return "'" + std::string(text) +
           "' is not a sector size; a size is CxR, from 1 to 99 columns and 1 to 99 rows "
           "(8x10, say)";
  }
  size = read;
  return {};
}

std::string sectorSizeText(const SectorSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

std::string hexNumber(const Hex& hex) {
  char text[8];
  // Sides never exceed 99, so each part prints as exactly two digits: column 9, row 7 gives
  // "0907".
  std::snprintf(text, sizeof text, "%02d%02d", hex.column % 100, hex.row % 100);
  return text;
}

std::string Sector::refusal(int32_t first, const SectorSize& size) {
  const int64_t hexes = int64_t{size.columns} * size.rows;
  const int64_t last = int64_t{first} + hexes - 1;
  if (last <= KeyRange::kLastKey) return {};
  // The count of keys from first through the last key, for the refusal's message.
  const int64_t left = KeyRange::kLastKey - first + 1;
  return "a sector of " + sectorSizeText(size) + " hexes from key " + std::to_string(first) + " " +
         pastLastKeyText() + "; " + std::to_string(hexes) + " keys are needed and " +
         std::to_string(left) + (left == 1 ? " is left" : " are left");
}

std::optional<Hex> Sector::hexOf(int32_t key) const {
  const int64_t offset = int64_t{key} - first_;
  if (offset < 0 || static_cast<uint64_t>(offset) >= hexCount()) return std::nullopt;
  // Keys fill each column before the next: with 10 rows, offset 23 gives column 3, row 4, hex
  // 0304.
  return Hex{static_cast<int>(offset / size_.rows) + 1, static_cast<int>(offset % size_.rows) + 1};
}

}  // namespace orvane
