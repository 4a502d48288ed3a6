#include "orvane/survey/scan.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "orvane/survey/census.h"

namespace orvane {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Chunks a worker may run ahead of the one the caller takes next, per worker. Each waiting chunk
// costs a fixed amount (a bit per key for a search, nothing for a census), so memory does not
// depend on how fast the caller's output drains.
constexpr uint64_t kChunksAheadPerJob = 2;
// Keys a worker rolls between looks at whether the scan is over, so that a search that has
// reached its limit, or been interrupted, does not wait for chunks nobody will take.
constexpr uint64_t kKeysBetweenLooks = 1024;

// The range cut into chunks, walked upwards or downwards.
struct Chunks {
  Chunks(const KeyRange& range, uint64_t keysPerChunk, Direction direction)
      : range(range),
        size(std::max<uint64_t>(keysPerChunk, 1)),
        count((range.count() + size - 1) / size),
        backward(direction == Direction::Backward) {}
  int32_t key(uint64_t chunk, uint64_t i) const {
    const auto offset = static_cast<int64_t>(chunk * size + i);
    return static_cast<int32_t>(backward ? range.last() - offset : range.first() + offset);
  }
  uint64_t keysIn(uint64_t chunk) const { return std::min(size, range.count() - chunk * size); }

  KeyRange range;
  uint64_t size;
  uint64_t count;
  bool backward;
};

bool interrupted(const ScanControl& control) {
  return control.interrupted != nullptr && control.interrupted->load(std::memory_order_relaxed);
}

// No more workers than the cores can run at once, whatever control.jobs asks. More would only
// cost: each one started and ended (a thousand of them took longer than a search of a hundred
// thousand keys), each running a chunk of its own, so that the chunk the caller needs next
// shared the cores with chunks it needs much later and came in only when nearly all of them
// did, and each widening the window of chunks scanned ahead of a caller that is behind.
int workerCount(const ScanControl& control, const Chunks& chunks) {
  const unsigned machine = std::thread::hardware_concurrency();
  const uint64_t cores = static_cast<uint64_t>(
      control.cores > 0 ? static_cast<unsigned>(control.cores) : std::max(machine, 1u));
  const uint64_t jobs = static_cast<uint64_t>(std::max(control.jobs, 1));
  return static_cast<int>(std::max<uint64_t>(1, std::min({jobs, cores, chunks.count})));
}

// Joins on every way out, so that no worker outlives the state it uses.
class Workers {
 public:
  ~Workers() {
    for (std::thread& t : threads_) t.join();
  }
  // Starts up to `count` workers. When the system cannot start them all (a thread's stack is
  // memory, and the address space may be capped), the scan goes on with those it has: the
  // results do not depend on how many there are. None at all is running out of memory.
  template <class Body>
  void start(int count, Body body) {
    // No reallocation half way: the workers started are joined on every way out.
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back(body, i);
      } catch (const std::system_error&) {
        if (threads_.empty()) throw std::bad_alloc();
        return;
      }
    }
  }

 private:
  std::vector<std::thread> threads_;
};

// The one parallel scan. Workers take chunks in order, at most `window` chunks ahead of the
// caller, and fill the chunk's result in a slot of a fixed ring; the caller hands each result
// to `take` in chunk order, from its own thread. So the output is the same whatever the number
// of workers, and the memory waiting is `window` results at most.
//   work(worker, chunk, result, over): fills `result` (a slot reused from an earlier chunk); may
//     give up half way once `over` is set, when the result will not be taken
//   take(chunk, result) -> ScanEnd: Complete to go on; anything else ends the scan with it
//   done() -> bool: the scan is complete before the range runs out (a search's limit reached)
template <class Result, class Work, class Take, class Done>
ScanEnd orderedScan(const Chunks& chunks, int jobs, const ScanControl& control,
                    const Result& emptyResult, std::atomic<uint64_t>& keysDone, Work work,
                    Take take, Done done) {
  const uint64_t window = static_cast<uint64_t>(jobs) * kChunksAheadPerJob;
  std::vector<Result> slots(static_cast<std::size_t>(std::min(window, chunks.count)), emptyResult);
  std::vector<char> ready(slots.size(), 0);

  std::mutex mutex;
  std::condition_variable workerWake;
  std::condition_variable callerWake;
  uint64_t nextChunk = 0;  // next chunk a worker takes
  uint64_t taken = 0;      // chunks handed to `take`
  bool stop = false;
  std::atomic<bool> over{false};  // stop, for a worker in the middle of a chunk

  // A worker's failure (running out of memory), handed to the caller's thread.
  std::exception_ptr failure;

  auto body = [&](int worker) {
    for (;;) {
      uint64_t chunk = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        workerWake.wait(
            lock, [&] { return stop || nextChunk >= chunks.count || nextChunk < taken + window; });
        if (stop || nextChunk >= chunks.count) return;
        chunk = nextChunk++;
      }
      if (interrupted(control)) return;
      // No other thread touches this slot until it is marked ready: its last chunk has been
      // taken, and no other worker holds this chunk.
      try {
        work(worker, chunk, slots[chunk % slots.size()], over);
      } catch (...) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (!failure) failure = std::current_exception();
        }
        over.store(true, std::memory_order_relaxed);
        callerWake.notify_one();
        return;
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        ready[chunk % slots.size()] = 1;
      }
      callerWake.notify_one();
    }
  };

  ScanEnd end = ScanEnd::Complete;
  {
    Workers workers;
    // On every way out, exceptions included, the workers are told to stop before they are joined
    // (members are destroyed in reverse: this runs before ~Workers).
    struct StopWorkers {
      std::mutex& mutex;
      bool& stop;
      std::atomic<bool>& over;
      std::condition_variable& wake;
      ~StopWorkers() {
        {
          std::lock_guard<std::mutex> lock(mutex);
          stop = true;
        }
        over.store(true, std::memory_order_relaxed);
        wake.notify_all();
      }
    };
    StopWorkers stopWorkers{mutex, stop, over, workerWake};
    workers.start(jobs, body);
    std::unique_lock<std::mutex> lock(mutex);
    while (taken < chunks.count) {
      const std::size_t slot = taken % slots.size();
      if (callerWake.wait_for(lock, kPollInterval, [&] { return ready[slot] != 0 || failure; })) {
        if (failure) break;
        lock.unlock();
        end = take(taken, slots[slot]);
        lock.lock();
        ready[slot] = 0;
        ++taken;
        workerWake.notify_all();
        if (end != ScanEnd::Complete || done()) break;
      }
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
  // Every worker is joined: nothing uses the scan's state any more.
  if (failure) std::rethrow_exception(failure);
  return end;
}

// The keys of a chunk that passed, one bit per key in walking order, and how many.
struct Matches {
  std::vector<uint64_t> bits;
  uint64_t count = 0;
};

// Hands the keys that pass `filter` to onKey in walking order, from the calling thread, until
// `limit` have passed; afterBatch (when given) follows each chunk's run of them.
ScanEnd scanKeys(const KeyRange& range, Direction direction, const Filter& filter, uint64_t limit,
                 const ScanControl& control, const std::function<bool(int32_t)>& onKey,
                 const std::function<bool()>& afterBatch) {
  const Chunks chunks(range, control.chunkKeys, direction);
  const int jobs = workerCount(control, chunks);
  std::atomic<uint64_t> keysDone{0};
  Matches empty;
  empty.bits.assign((chunks.size + 63) / 64, 0);
  uint64_t found = 0;

  auto work = [&](int, uint64_t chunk, Matches& out, const std::atomic<bool>& over) {
    Star star;
    std::fill(out.bits.begin(), out.bits.end(), 0);
    out.count = 0;
    const uint64_t n = chunks.keysIn(chunk);
    for (uint64_t i = 0; i < n && out.count < limit; ++i) {
      if (i % kKeysBetweenLooks == 0 && over.load(std::memory_order_relaxed)) return;
      // A filter reads only the outline; a match is rolled in full when it is handed over.
      star.rollOutline(chunks.key(chunk, i));
      if (filter.matches(star)) {
        out.bits[i / 64] |= uint64_t{1} << (i % 64);
        ++out.count;
      }
    }
    keysDone.fetch_add(n, std::memory_order_relaxed);
  };
  auto take = [&](uint64_t chunk, const Matches& in) {
    if (in.count == 0) return ScanEnd::Complete;
    for (std::size_t w = 0; w < in.bits.size() && found < limit; ++w) {
      for (uint64_t word = in.bits[w]; word != 0 && found < limit; word &= word - 1) {
        if (interrupted(control)) return ScanEnd::Interrupted;
        const uint64_t i = w * 64 + static_cast<uint64_t>(__builtin_ctzll(word));
        ++found;
        if (!onKey(chunks.key(chunk, i))) return ScanEnd::Stopped;
      }
    }
    if (interrupted(control)) return ScanEnd::Interrupted;
    if (afterBatch && !afterBatch()) return ScanEnd::Stopped;
    return ScanEnd::Complete;
  };
  if (limit == 0) return ScanEnd::Complete;
  return orderedScan(chunks, jobs, control, empty, keysDone, work, take,
                     [&] { return found == limit; });
}

}  // namespace

ScanEnd findSystems(const KeyRange& range, const Filter& filter, uint64_t limit,
                    const ScanControl& control, const std::function<bool(const Star&)>& onMatch,
                    const std::function<bool()>& afterBatch) {
  Star star;
  return scanKeys(
      range, Direction::Forward, filter, limit, control,
      [&](int32_t key) {
        star.rollFresh(key);
        return onMatch(star);
      },
      afterBatch);
}

Nearest findNearest(int32_t key, Direction direction, const Filter& filter,
                    const ScanControl& control, const KeyRange& within) {
  // The keys of `within` on the side of `key` the search walks to; none when it has none there.
  const int64_t from = direction == Direction::Forward ? int64_t{key} + 1 : within.first();
  const int64_t to = direction == Direction::Forward ? within.last() : int64_t{key} - 1;
  const KeyRange range =
      to < from ? KeyRange() : KeyRange::fromCount(from, static_cast<uint64_t>(to - from + 1));
  Nearest nearest;
  if (range.empty()) return nearest;
  nearest.end = scanKeys(range, direction, filter, 1, control,
                         [&](int32_t match) {
                           nearest.key = match;
                           return true;
                         },
                         {});
  if (nearest.end != ScanEnd::Complete) nearest.key.reset();
  return nearest;
}

ScanEnd takeCensus(const KeyRange& range, const Filter& filter, const ScanControl& control,
                   Tally& tally) {
  const Chunks chunks(range, control.chunkKeys, Direction::Forward);
  const int jobs = workerCount(control, chunks);
  const bool filtered = filter.any();
  // Counted apart by each worker and merged at the end. Each worker's tally and star sit in a
  // block of their own: tallies side by side in one array would share the cache lines at their
  // edges, which every key writes.
  struct alignas(64) Own {
    Tally tally;
    Star star;
  };
  std::vector<std::unique_ptr<Own>> own;
  for (int i = 0; i < jobs; ++i) own.push_back(std::make_unique<Own>());
  std::atomic<uint64_t> keysDone{0};
  struct Nothing {};

  auto work = [&](int worker, uint64_t chunk, Nothing&, const std::atomic<bool>& over) {
    Own& mine = *own[static_cast<std::size_t>(worker)];
    const uint64_t n = chunks.keysIn(chunk);
    for (uint64_t i = 0; i < n; ++i) {
      // Only an interrupted census is over before its last chunk; its tally is not shown.
      if (i % kKeysBetweenLooks == 0 && over.load(std::memory_order_relaxed)) return;
      // The filter and the tally read only the outline of a system.
      mine.star.rollOutline(chunks.key(chunk, i));
      if (!filtered || filter.matches(mine.star)) mine.tally.add(mine.star);
    }
    mine.tally.scanned += n;
    keysDone.fetch_add(n, std::memory_order_relaxed);
  };
  auto take = [](uint64_t, const Nothing&) { return ScanEnd::Complete; };
  const ScanEnd end =
      orderedScan(chunks, jobs, control, Nothing{}, keysDone, work, take, [] { return false; });
  if (end == ScanEnd::Interrupted || interrupted(control)) return ScanEnd::Interrupted;
  // Sums do not depend on their order; workers are merged in a fixed order all the same.
  for (const auto& mine : own) tally.merge(mine->tally);
  return ScanEnd::Complete;
}

std::string describeRange(const KeyRange& range) {
  if (range.count() == KeyRange::kEveryKey) return "every key";
  if (range.empty()) return "no keys";
  if (range.count() == 1) return "key " + std::to_string(range.first());
  return "keys " + std::to_string(range.first()) + " to " + std::to_string(range.last()) + " (" +
         std::to_string(range.count()) + " keys)";
}

}  // namespace orvane
