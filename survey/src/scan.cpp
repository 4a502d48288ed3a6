#include "orvane/survey/scan.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::survey {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

struct Chunks {
  Chunks(const KeyRange& range, uint64_t keysPerChunk)
      : range(range),
        size(std::max<uint64_t>(keysPerChunk, 1)),
        count((range.count + size - 1) / size) {}
  int32_t key(uint64_t chunk, uint64_t i) const {
    return static_cast<int32_t>(range.first + static_cast<int64_t>(chunk * size + i));
  }
  uint64_t keysIn(uint64_t chunk) const { return std::min(size, range.count - chunk * size); }

  KeyRange range;
  uint64_t size;
  uint64_t count;
};

bool interrupted(const ScanControl& control) {
  return control.interrupted != nullptr && control.interrupted->load(std::memory_order_relaxed);
}

int workerCount(const ScanControl& control, const Chunks& chunks) {
  const uint64_t jobs = static_cast<uint64_t>(std::max(control.jobs, 1));
  return static_cast<int>(std::max<uint64_t>(1, std::min(jobs, chunks.count)));
}

// Joins on every way out, so that no worker outlives the state it uses.
class Workers {
 public:
  ~Workers() {
    for (std::thread& t : threads_) t.join();
  }
  template <class Body>
  void start(int count, Body body) {
    for (int i = 0; i < count; ++i) threads_.emplace_back(body, i);
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

ScanEnd findSystems(const KeyRange& range, const Filter& filter, uint64_t limit,
                    const ScanControl& control, const std::function<bool(const Star&)>& onMatch,
                    const std::function<bool()>& afterBatch) {
  const Chunks chunks(range, control.chunkKeys);
  const int jobs = workerCount(control, chunks);
  // Workers run at most this many chunks ahead of the one being printed, so a frequent match
  // cannot pile up results faster than they are written.
  const uint64_t window = static_cast<uint64_t>(jobs) * 4;

  std::mutex mutex;
  std::condition_variable workerWake;
  std::condition_variable callerWake;
  uint64_t nextChunk = 0;      // next chunk a worker takes
  uint64_t printedChunks = 0;  // chunks whose matches have been handed to onMatch
  bool stop = false;
  std::map<uint64_t, std::vector<int32_t>> finished;  // chunk -> matching keys
  std::atomic<uint64_t> keysDone{0};

  auto work = [&](int) {
    Star star;
    std::vector<int32_t> matches;
    for (;;) {
      uint64_t chunk = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        workerWake.wait(lock, [&] {
          return stop || nextChunk >= chunks.count || nextChunk < printedChunks + window;
        });
        if (stop || nextChunk >= chunks.count) return;
        chunk = nextChunk++;
      }
      if (interrupted(control)) return;
      matches.clear();
      const uint64_t n = chunks.keysIn(chunk);
      for (uint64_t i = 0; i < n && matches.size() < limit; ++i) {
        const int32_t key = chunks.key(chunk, i);
        // A filter reads only the outline; a match is rolled in full when it is handed over.
        star.rollOutline(key);
        if (filter.matches(star)) matches.push_back(key);
      }
      keysDone.fetch_add(n, std::memory_order_relaxed);
      {
        std::lock_guard<std::mutex> lock(mutex);
        finished[chunk] = matches;
      }
      callerWake.notify_one();
    }
  };

  ScanEnd end = ScanEnd::Complete;
  {
    Workers workers;
    workers.start(jobs, work);
    // On every way out of this block, exceptions included, the workers are told to stop
    // before they are joined.
    struct StopWorkers {
      std::mutex& mutex;
      bool& stop;
      std::condition_variable& wake;
      ~StopWorkers() {
        {
          std::lock_guard<std::mutex> lock(mutex);
          stop = true;
        }
        wake.notify_all();
      }
    } stopWorkers{mutex, stop, workerWake};
    Star star;
    uint64_t found = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (printedChunks < chunks.count && found < limit) {
      callerWake.wait_for(lock, kPollInterval, [&] { return finished.count(printedChunks) > 0; });
      while (found < limit && end == ScanEnd::Complete) {
        auto next = finished.find(printedChunks);
        if (next == finished.end()) break;
        std::vector<int32_t> keys = std::move(next->second);
        finished.erase(next);
        ++printedChunks;
        lock.unlock();
        workerWake.notify_all();
        for (int32_t key : keys) {
          if (found == limit) break;
          if (interrupted(control)) {
            end = ScanEnd::Interrupted;
            break;
          }
          star.rollFresh(key);
          ++found;
          if (!onMatch(star)) {
            end = ScanEnd::Stopped;
            break;
          }
        }
        if (!keys.empty() && end != ScanEnd::Interrupted && afterBatch && !afterBatch()) {
          end = ScanEnd::Stopped;
        }
        lock.lock();
      }
      if (end != ScanEnd::Complete) break;
      if (interrupted(control)) {
        end = ScanEnd::Interrupted;
        break;
      }
      if (control.progress) {
        lock.unlock();
        control.progress(keysDone.load(std::memory_order_relaxed));
        lock.lock();
      }
    }
  }
  return end;
}

ScanEnd takeCensus(const KeyRange& range, const Filter& filter, const ScanControl& control,
                   Tally& tally) {
  const Chunks chunks(range, control.chunkKeys);
  const int jobs = workerCount(control, chunks);
  const bool filtered = filter.any();

  std::atomic<uint64_t> nextChunk{0};
  std::atomic<uint64_t> keysDone{0};
  std::vector<Tally> tallies(static_cast<std::size_t>(jobs));
  std::mutex mutex;
  std::condition_variable callerWake;
  int running = jobs;

  auto work = [&](int worker) {
    // Counted on the worker's own stack and handed over at the end: tallies side by side in
    // one array would share the cache lines at their edges, which every key writes.
    Tally own;
    Star star;
    for (;;) {
      const uint64_t chunk = nextChunk.fetch_add(1, std::memory_order_relaxed);
      if (chunk >= chunks.count || interrupted(control)) break;
      const uint64_t n = chunks.keysIn(chunk);
      for (uint64_t i = 0; i < n; ++i) {
        // The filter and the tally read only the outline of a system.
        star.rollOutline(chunks.key(chunk, i));
        if (!filtered || filter.matches(star)) own.add(star);
      }
      own.scanned += n;
      keysDone.fetch_add(n, std::memory_order_relaxed);
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      tallies[static_cast<std::size_t>(worker)] = std::move(own);
      --running;
    }
    callerWake.notify_one();
  };

  {
    Workers workers;
    workers.start(jobs, work);
    std::unique_lock<std::mutex> lock(mutex);
    while (!callerWake.wait_for(lock, kPollInterval, [&] { return running == 0; })) {
      if (control.progress) {
        lock.unlock();
        control.progress(keysDone.load(std::memory_order_relaxed));
        lock.lock();
      }
    }
  }
  if (interrupted(control)) return ScanEnd::Interrupted;
  // Sums do not depend on their order; workers are merged in a fixed order all the same.
  for (const Tally& own : tallies) tally.merge(own);
  return ScanEnd::Complete;
}

}  // namespace orvane::survey
