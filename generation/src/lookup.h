// The one way every dice table is read: rows are plain aggregates searched from the top, and the
// first row whose range holds the key decides. Private to the generation library and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>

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

// The index of the row lookup() would find, or table.size() for none: the form the indexes below
// are built from, since comparing addresses is not a constant expression in every build (GCC's
// sanitizers).
template <class Table, class Key>
constexpr std::size_t rowIndex(const Table& table, Key key) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (holds(table[i].range, key)) return i;
  }
  return table.size();
}
template <class Table, class Key>
constexpr std::size_t rowIndex(const Table& table, char starClass, Key key) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].starClass == starClass && holds(table[i].range, key)) return i;
  }
  return table.size();
}
template <class Table>
constexpr std::size_t classRowIndex(const Table& table, char starClass) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].starClass == starClass) return i;
  }
  return table.size();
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
// boundsAscend): the rows that hold the key are all those from some point on, so the first of
// them is found by halving, with selects instead of branches. For tables keyed on a random
// figure, where a row-by-row search guesses its way out of the loop wrongly most of the time.
template <class Table, class Key>
constexpr const typename Table::value_type* lookupAscending(const Table& table, Key key) {
  // `last` ends on the last row that misses the key (or on row 0); the halving steps depend only
  // on the table's size, so the compiler unrolls them into selects.
  if constexpr (std::tuple_size<Table>::value <= 12) {
    // Few rows: counting the rows that miss is shorter than halving, and has no chain of
    // dependent loads.
    std::size_t missed = 0;
#pragma GCC unroll 12
    for (const auto& row : table) missed += holds(row.range, key) ? 0 : 1;
    return missed < table.size() ? &table[missed] : nullptr;
  }
  std::size_t last = 0;
#pragma GCC unroll 8
  for (std::size_t length = table.size(); length > 1; length -= length / 2) {
    const std::size_t half = length / 2;
    last += holds(table[last + half].range, key) ? 0 : half;
  }
  const std::size_t first = last + (holds(table[last].range, key) ? 0 : 1);
  return first < table.size() ? &table[first] : nullptr;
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

// lookup() answered in advance for every key from Lo to Hi: a key in that range picks its row
// by index, without the branch per row that a random roll makes the processor guess wrongly.
// Keys outside the range fall back to lookup(), so the answers are always the same as its.
template <const auto& kTable, int32_t Lo, int32_t Hi>
class IndexedTable {
 public:
  using Row = typename std::remove_reference_t<decltype(kTable)>::value_type;
  static_assert(Lo <= Hi && kTable.size() < 255, "an index row is one byte, 255 meaning none");

  constexpr IndexedTable() {
    for (int32_t key = Lo; key <= Hi; ++key) {
      rows_[static_cast<std::size_t>(key - Lo)] = asIndex(rowIndex(kTable, key));
    }
  }

  constexpr const Row* find(int32_t key) const {
    const uint32_t offset = static_cast<uint32_t>(key) - static_cast<uint32_t>(Lo);
    if (offset > static_cast<uint32_t>(Hi - Lo)) return lookup(kTable, key);
    const uint8_t index = rows_[offset];
    return index == kNone ? nullptr : &kTable[index];
  }

 private:
  static constexpr uint8_t kNone = 255;
  static constexpr uint8_t asIndex(std::size_t row) {
    return row < kTable.size() ? static_cast<uint8_t>(row) : kNone;
  }
  uint8_t rows_[Hi - Lo + 1] = {};
};

// The same for tables with one block of rows per star class, for classes 'A' to 'Z'.
template <const auto& kTable, int32_t Lo, int32_t Hi>
class ClassIndexedTable {
 public:
  using Row = typename std::remove_reference_t<decltype(kTable)>::value_type;
  static_assert(Lo <= Hi && kTable.size() < 255, "an index row is one byte, 255 meaning none");

  constexpr ClassIndexedTable() {
    for (int letter = 0; letter < 26; ++letter) {
      for (int32_t key = Lo; key <= Hi; ++key) {
        rows_[letter][static_cast<std::size_t>(key - Lo)] =
            asIndex(rowIndex(kTable, static_cast<char>('A' + letter), key));
      }
    }
  }

  constexpr const Row* find(char starClass, int32_t key) const {
    const uint32_t letter = static_cast<uint32_t>(starClass - 'A');
    const uint32_t offset = static_cast<uint32_t>(key) - static_cast<uint32_t>(Lo);
    if (letter >= 26 || offset > static_cast<uint32_t>(Hi - Lo)) {
      return lookup(kTable, starClass, key);
    }
    const uint8_t index = rows_[letter][offset];
    return index == kNone ? nullptr : &kTable[index];
  }

 private:
  static constexpr uint8_t kNone = 255;
  static constexpr uint8_t asIndex(std::size_t row) {
    return row < kTable.size() ? static_cast<uint8_t>(row) : kNone;
  }
  uint8_t rows_[26][Hi - Lo + 1] = {};
};

// lookupClass() answered in advance for every character.
template <const auto& kTable>
class ClassIndex {
 public:
  using Row = typename std::remove_reference_t<decltype(kTable)>::value_type;
  static_assert(kTable.size() < 255, "an index row is one byte, 255 meaning none");

  constexpr ClassIndex() {
    for (int c = 0; c < 256; ++c) rows_[c] = asIndex(classRowIndex(kTable, static_cast<char>(c)));
  }

  constexpr const Row* find(char starClass) const {
    const uint8_t index = rows_[static_cast<unsigned char>(starClass)];
    return index == kNone ? nullptr : &kTable[index];
  }

 private:
  static constexpr uint8_t kNone = 255;
  static constexpr uint8_t asIndex(std::size_t row) {
    return row < kTable.size() ? static_cast<uint8_t>(row) : kNone;
  }
  uint8_t rows_[256] = {};
};

}  // namespace orvane::tables
