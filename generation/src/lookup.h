// The one way every dice table is read: rows are plain aggregates searched from the top, and the
// first row whose range holds the key decides. Private to the generation library and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace orvane::tables {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// lo..hi, both ends included.
struct Range {
  int32_t lo;
  int32_t hi;
};
constexpr bool holds(Range r, int32_t key) { return r.lo <= key && key <= r.hi; }

// Every key strictly below the bound (rows tested from the top, so each row starts where the
// previous one ended).
struct Below {
  double bound;
};
constexpr bool holds(Below r, double key) { return key < r.bound; }

// Every key up to and including the bound.
struct AtMost {
  double bound;
};
constexpr bool holds(AtMost r, double key) { return key <= r.bound; }

// First row whose `range` holds `key`, or null when no row does.
template <class Table, class Key>
constexpr const typename Table::value_type* lookup(const Table& table, Key key) {
  for (const auto& row : table) {
    if (holds(row.range, key)) return &row;
  }
  return nullptr;
}

// True when each row's bound is above the one before, so that the rows holding a key are
// exactly the rows from some point to the end.
template <class Table>
constexpr bool boundsAscend(const Table& table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (!(table[i - 1].range.bound < table[i].range.bound)) return false;
  }
  return true;
}

// The same result as lookup() for a table of ascending Below or AtMost bounds (check it with
// boundsAscend), found without a branch per row: the first row that holds the key comes after
// every row that does not. For tables keyed on a random figure, where a row-by-row search guesses
// its way out of the loop wrongly most of the time.
template <class Table, class Key>
constexpr const typename Table::value_type* lookupAscending(const Table& table, Key key) {
  std::size_t missed = 0;
  for (const auto& row : table) missed += holds(row.range, key) ? 0 : 1;
  return missed < table.size() ? &table[missed] : nullptr;
}

// The same for tables with one block of rows per star class.
template <class Table, class Key>
constexpr const typename Table::value_type* lookup(const Table& table, char starClass, Key key) {
  for (const auto& row : table) {
    if (row.starClass == starClass && holds(row.range, key)) return &row;
  }
  return nullptr;
}

// Tables keyed on the star class alone.
template <class Table>
constexpr const typename Table::value_type* lookupClass(const Table& table, char starClass) {
  for (const auto& row : table) {
    if (row.starClass == starClass) return &row;
  }
  return nullptr;
}

}  // namespace orvane::tables
