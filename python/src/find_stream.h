// A search handed to Python one system at a time. The search runs on a thread of its own, without
// the GIL, and waits once a bounded number of systems are waiting to be taken, so memory stays the
// same however many systems are taken; Python takes them with next(). Stopping (close, the
// object's end, Ctrl+C while next() waits) ends the search within a chunk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "orvane/generation/star.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/worlds.h"

namespace orvane::python {

class FindStream {
 public:
  FindStream(const KeyRange& range, const Filter& filter, uint64_t limit, int jobs);
  ~FindStream() { stopAndJoin(); }
  FindStream(const FindStream&) = delete;
  FindStream& operator=(const FindStream&) = delete;

  // The next system that passes, or null once the search is over. Called with the GIL held;
  // lets it go while waiting, and throws pybind11::error_already_set when a signal's handler
  // raised (KeyboardInterrupt), after stopping the search.
  std::unique_ptr<Star> next();
  // Ends the search; further next() calls give null. From the thread that reads it (or with no
  // reader), also waits for its threads; a next() waiting in another thread returns null.
  void close();

 private:
  void stopAndJoin();
  void run(KeyRange range, Filter filter, uint64_t limit, int jobs);
  bool hand(const Star& star);

  std::mutex mutex_;
  std::condition_variable produced_;
  std::condition_variable taken_;
  std::deque<std::unique_ptr<Star>> waiting_;  // filled by the search
  std::deque<std::unique_ptr<Star>> taking_;   // the consumer's own, swapped in whole
  bool finished_ = false;
  std::exception_ptr failure_;
  std::atomic<bool> stop_{false};
  bool reading_ = false;  // a next() is running; read and written with the GIL held
  std::thread thread_;
};

}  // namespace orvane::python
