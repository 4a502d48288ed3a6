// Scanning a range of keys on worker threads: each key's system is the first generation of a
// fresh star. The range is cut into fixed chunks, and results are put back in key order, so the
// output and every count are the same whatever the number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "orvane/generation/key_range.h"
#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane {

class Tally;  // census.h, for takeCensus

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
