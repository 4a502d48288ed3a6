// A sector: a block of neighbouring keys laid out on a hex grid of columns and rows, so that a
// region of space can be planned and rolled again from its first key alone. Hex CCRR (column
// and row from 01, 0101 at the top left) holds key first + (CC-1)*rows + (RR-1): the keys run
// down the first column, then down the second. Hex order is therefore key order. Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvane/generation/key_range.h"

namespace orvane {

constexpr int kMaxSectorSide = 99;  // columns and rows alike; hex numbers keep two digits each

struct SectorSize {
  int columns = 8;
  int rows = 10;
};

// A hex's place, column and row counted from 1.
struct Hex {
  int column = 1;
  int row = 1;
};

inline bool operator==(const Hex& a, const Hex& b) {
  return a.column == b.column && a.row == b.row;
}
inline bool operator!=(const Hex& a, const Hex& b) { return !(a == b); }

// Reads "CxR" (8x10, 1x1, 99x99): whole numbers from 1 to 99 around a lower-case x, nothing
// else. On failure `size` is untouched and the reason is returned; empty means it was read.
std::string readSectorSize(std::string_view text, SectorSize& size);

// "8x10"
std::string sectorSizeText(const SectorSize& size);

// "0304"
std::string hexNumber(const Hex& hex);

class Sector {
 public:
  // Why a sector of `size` from `first` cannot be: its last hex would run past 2147483647.
  // Empty when it fits.
  static std::string refusal(int32_t first, const SectorSize& size);

  // `first` and `size` must fit (refusal() is empty).
  Sector(int32_t first, const SectorSize& size) : first_(first), size_(size) {}

  int32_t first() const { return first_; }
  const SectorSize& size() const { return size_; }
  uint64_t hexCount() const {
    return static_cast<uint64_t>(size_.columns) * static_cast<uint64_t>(size_.rows);
  }
  // The sector's keys, in hex order.
  KeyRange range() const { return KeyRange::fromCount(first_, hexCount()); }

  bool contains(const Hex& hex) const {
    return hex.column >= 1 && hex.column <= size_.columns && hex.row >= 1 && hex.row <= size_.rows;
  }
  // The key of a hex the sector contains.
  int32_t keyOf(const Hex& hex) const {
    return static_cast<int32_t>(int64_t{first_} + int64_t{hex.column - 1} * size_.rows +
                                (hex.row - 1));
  }
  // The hex holding `key`, or nothing for a key outside the sector.
  std::optional<Hex> hexOf(int32_t key) const;

 private:
  int32_t first_;
  SectorSize size_;
};

}  // namespace orvane
