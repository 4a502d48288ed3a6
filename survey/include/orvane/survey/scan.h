// Scanning a range of keys on worker threads: each key's system is the first generation of a
// fresh star. The range is cut into fixed chunks, and results are put back in key order, so the
// output and every count are the same whatever the number of threads.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/worlds.h"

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

// "keys 0 to 999999 (1000000 keys)", "key 7", "no keys"; "every key" for the whole key space.
std::string describeRange(const KeyRange& range);

struct ScanControl {
  // Worker threads, at least 1; no more are started than `cores`, which is all that can run at
  // once (0: the machine's cores).
  int jobs = 1;
  int cores = 0;
  uint64_t chunkKeys = 1 << 16;  // keys per chunk: the unit of work, of order and of stopping
  // Polled once per chunk by every worker and between waits by the caller; a signal handler
  // may set it.
  const std::atomic<bool>* interrupted = nullptr;
  // Called from the calling thread a few times a second with the keys done so far.
  std::function<void(uint64_t done)> progress;
};

enum class ScanEnd {
  Complete,     // every key scanned (or, for a search, the limit reached)
  Interrupted,  // *interrupted was set
  Stopped,      // the match handler asked to stop
};

// Calls onMatch for each system that passes `filter`, in key order and from the calling thread,
// until `limit` systems have matched, and afterBatch (when given) after each run of matches
// handed over together: the moment to flush. Either returns false to stop the scan (a failed
// write).
ScanEnd findSystems(const KeyRange& range, const Filter& filter, uint64_t limit,
                    const ScanControl& control, const std::function<bool(const Star&)>& onMatch,
                    const std::function<bool()>& afterBatch = {});

// Which way a single-match search walks from its key.
enum class Direction { Forward, Backward };

struct Nearest {
  ScanEnd end = ScanEnd::Complete;
  std::optional<int32_t> key;  // the match; nothing when none was found or the search stopped
};

// The first key after `key` (Forward: key + 1 upwards) or before it (Backward: key - 1
// downwards) whose system passes `filter`, up to the last or first key of `within` (a sector's
// keys; by default the 32 bits); it does not wrap around, and `key` itself is not looked at. The
// result is the same whatever control.jobs is. Runs on the calling thread and control.jobs
// workers, so it may be called from a thread of its own; setting *control.interrupted makes it
// return soon with Interrupted.
Nearest findNearest(int32_t key, Direction direction, const Filter& filter,
                    const ScanControl& control, const KeyRange& within = KeyRange::all());

// Tallies the systems that pass `filter` (all systems when it asks nothing). On interruption
// the tally is incomplete and should not be shown.
ScanEnd takeCensus(const KeyRange& range, const Filter& filter, const ScanControl& control,
                   Tally& tally);

}  // namespace orvane
