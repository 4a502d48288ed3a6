#include "app/match_search.h"

#include <algorithm>

namespace orvane {
namespace {

// Backwards the range is scanned in slices from its top, each twice the one before: the last
// match of a slice is the answer, and a slice where most keys pass (every match is rolled in
// full) costs little while it is small.
constexpr uint64_t kFirstSlice = 4096;
constexpr uint64_t kLargestSlice = uint64_t{1} << 22;

}  // namespace

std::optional<int32_t> findMatch(const survey::KeyRange& range, StepDirection direction,
                                 const survey::Filter& filter, const survey::ScanControl& control,
                                 survey::ScanEnd& end) {
  std::optional<int32_t> found;
  if (direction == StepDirection::Forward) {
    end = survey::findSystems(range, filter, 1, control, [&](const Star& star) {
      found = star.key;
      return true;
    });
    return end == survey::ScanEnd::Complete ? found : std::nullopt;
  }

  end = survey::ScanEnd::Complete;
  uint64_t left = range.count;
  uint64_t slice = kFirstSlice;
  uint64_t scanned = 0;
  const int jobs = std::max(control.jobs, 1);
  while (left > 0) {
    const uint64_t count = std::min(slice, left);
    left -= count;
    const survey::KeyRange part{range.first + static_cast<int64_t>(left), count};
    survey::ScanControl partControl = control;
    // Small enough chunks that every worker has some of a small slice.
    partControl.chunkKeys =
        std::clamp<uint64_t>(count / (4 * static_cast<uint64_t>(jobs)), 1024, control.chunkKeys);
    if (control.progress) {
      partControl.progress = [&](uint64_t done) { control.progress(scanned + done); };
    }
    end = survey::findSystems(part, filter, UINT64_MAX, partControl, [&](const Star& star) {
      found = star.key;
      return true;
    });
    if (end != survey::ScanEnd::Complete) return std::nullopt;
    if (found) return found;
    scanned += count;
    slice = std::min(slice * 2, kLargestSlice);
  }
  return std::nullopt;
}

void MatchSearch::start(const survey::KeyRange& range, StepDirection direction,
                        const survey::Filter& filter, int jobs) {
  stop();
  interrupted_.store(false);
  finished_.store(false);
  done_.store(0);
  found_.reset();
  direction_ = direction;
  total_ = range.count;
  thread_ = std::thread([this, range, direction, filter, jobs] {
    survey::ScanControl control;
    control.jobs = jobs;
    control.interrupted = &interrupted_;
    control.progress = [this](uint64_t done) { done_.store(done, std::memory_order_relaxed); };
    survey::ScanEnd end = survey::ScanEnd::Complete;
    found_ = findMatch(range, direction, filter, control, end);
    if (end == survey::ScanEnd::Complete) done_.store(total_, std::memory_order_relaxed);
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
