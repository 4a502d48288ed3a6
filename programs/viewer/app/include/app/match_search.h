// The scan behind N and Shift+N, run off the drawing thread: one search at a time on a thread of
// its own (which spreads the keys over the survey library's workers), its progress readable at
// any time, stoppable at once. No window.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "app/stepping.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// The nearest key after `from` (Forward) or before it (Backward), or `from` itself first when
// `includeFrom`, whose system passes `filter`, up to the last (or first) key; nothing when none
// does or the scan was interrupted (`end` says which). Called on any thread; control.progress,
// if set, is called on that thread with the keys scanned so far.
std::optional<int32_t> findMatch(int32_t from, bool includeFrom, Direction direction,
                                 const Filter& filter, const ScanControl& control, ScanEnd& end);

class MatchSearch {
 public:
  MatchSearch() = default;
  MatchSearch(const MatchSearch&) = delete;
  MatchSearch& operator=(const MatchSearch&) = delete;
  ~MatchSearch() { stop(); }

  // Starts findMatch with `jobs` workers; `total` is the number of keys it may scan, for the
  // progress. A search already running is stopped first.
  void start(int32_t from, bool includeFrom, Direction direction, uint64_t total,
             const Filter& filter, int jobs);
  // From start until its outcome is taken (or it is stopped).
  bool running() const { return thread_.joinable(); }
  // Once the scan has ended: the key found, or an empty key when no key of the range passes.
  // Nothing while it still runs (or none was started); the search is over once this is taken.
  struct Outcome {
    std::optional<int32_t> key;
  };
  std::optional<Outcome> take();
  // Interrupts the scan and waits for its thread: a chunk of keys per worker at most.
  void stop();

  Direction direction() const { return direction_; }
  uint64_t keysDone() const { return done_.load(std::memory_order_relaxed); }
  uint64_t keysTotal() const { return total_; }

 private:
  std::thread thread_;
  std::atomic<bool> interrupted_{false};
  std::atomic<bool> finished_{false};
  std::atomic<uint64_t> done_{0};
  std::optional<int32_t> found_;  // written by the thread before finished_, read after it
  Direction direction_ = Direction::Forward;
  uint64_t total_ = 0;
};

}  // namespace orvane
