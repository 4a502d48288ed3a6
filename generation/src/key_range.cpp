/*
 * Builds ranges of keys clamped to the key space kFirstKey..kLastKey, and the texts that name that
 * space.
 */
#include "orvane/generation/key_range.h"

#include <algorithm>

namespace orvane {

uint64_t KeyRange::keysFrom(int64_t first) {
  if (first > kLastKey) return 0;
  // A first below kFirstKey counts from kFirstKey; a first of kLastKey gives 1.
  return static_cast<uint64_t>(kLastKey - std::max(first, kFirstKey) + 1);
}

KeyRange KeyRange::fromCount(int64_t first, uint64_t count) {
  // A first outside the key space gives an empty range instead of being clamped; a count beyond
  // the keys left is cut to them.
  if (first < kFirstKey || first > kLastKey) return {};
  return {first, std::min(count, keysFrom(first))};
}

KeyRange KeyRange::all() { return {kFirstKey, kEveryKey}; }

KeyRange KeyRange::upToLast(int64_t first) { return fromCount(first, keysFrom(first)); }

std::string everyKeyText() {
  return std::to_string(KeyRange::kFirstKey) + " to " + std::to_string(KeyRange::kLastKey);
}

std::string pastLastKeyText() {
  return "runs past the last key, " + std::to_string(KeyRange::kLastKey);
}

}  // namespace orvane
