// The keys there are: every 32-bit whole number, and runs of them. Every bound, count and
// sentence about the whole key space comes from here, so that no program types it out.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

namespace orvane {

// A run of consecutive keys, always within the 32 bits of a key. Made only by its named
// constructors, so no caller works out a count or a last key by hand.
class KeyRange {
 public:
  static constexpr int64_t kFirstKey = INT32_MIN;
  static constexpr int64_t kLastKey = INT32_MAX;
  static constexpr uint64_t kEveryKey = uint64_t{1} << 32;

  KeyRange() = default;  // no keys
  // `count` keys from `first` on, cut short at the last key (keysFrom says how many are left).
  static KeyRange fromCount(int64_t first, uint64_t count);
  // Every key, from -2147483648 to 2147483647.
  static KeyRange all();
  // From `first` up to and including the last key; none when `first` is past it.
  static KeyRange upToLast(int64_t first);
  // How many keys there are from `first` up to and including the last key.
  static uint64_t keysFrom(int64_t first);

  int64_t first() const { return first_; }
  uint64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The last key of the range; for an empty range, the key before the first.
  int64_t last() const { return first_ + static_cast<int64_t>(count_) - 1; }

 private:
  KeyRange(int64_t first, uint64_t count) : first_(first), count_(count) {}
  int64_t first_ = 0;
  uint64_t count_ = 0;
};

// "-2147483648 to 2147483647": every key, as --help, the manual pages and the messages write it.
std::string everyKeyText();

// "runs past the last key, 2147483647": why a run of keys from a given key cannot be.
std::string pastLastKeyText();

}  // namespace orvane
