/*
 * Runs a filtered key search on a worker thread and hands back the result once it has finished.
 * `start` stops any earlier search, resets the shared atomics and launches a thread that calls
 * `findMatch`. `findMatch` tests the start key itself only when asked and otherwise leaves it to
 * `findNearest`. Progress reaches `done_` as the scan reports it, and `finished_` is stored with
 * release order after `found_` is written. `take` returns nothing until the acquire load sees
 * `finished_`, then joins, and `stop` raises `interrupted_` and joins.
 */
#include "app/match_search.h"

namespace orvane {

std::optional<int32_t> findMatch(int32_t from, bool includeFrom, Direction direction,
                                 const Filter& filter, const ScanControl& control, ScanEnd& end) {
  end = ScanEnd::Complete;
  if (includeFrom) {
    Star star;
    star.rollOutline(from);
    if (filter.matches(star)) return from;
  }
  const Nearest nearest = findNearest(from, direction, filter, control);
  end = nearest.end;
  return nearest.key;
}

void MatchSearch::start(int32_t from, bool includeFrom, Direction direction, uint64_t total,
                        const Filter& filter, int jobs) {
  stop();
  interrupted_.store(false);
  finished_.store(false);
  done_.store(0);
  found_.reset();
  direction_ = direction;
  total_ = total;
  thread_ = std::thread([this, from, includeFrom, direction, filter, jobs] {
    ScanControl control;
    control.jobs = jobs;
    control.interrupted = &interrupted_;
    control.progress = [this](uint64_t done) { done_.store(done, std::memory_order_relaxed); };
    ScanEnd end = ScanEnd::Complete;
    found_ = findMatch(from, includeFrom, direction, filter, control, end);
    // An interrupted scan leaves `done_` at its last reported count rather than the total.
    if (end == ScanEnd::Complete) done_.store(total_, std::memory_order_relaxed);
    finished_.store(true, std::memory_order_release);
  });
}

std::optional<MatchSearch::Outcome> MatchSearch::take() {
  if (!thread_.joinable() || !finished_.load(std::memory_order_acquire)) return std::nullopt;
  thread_.join();
  return Outcome{found_};
}

void MatchSearch::stop() {
  if (!thread_.joinable()) return;
  interrupted_.store(true, std::memory_order_relaxed);
  thread_.join();
}

}  // namespace orvane
