#include "find_stream.h"

#include <pybind11/pybind11.h>

#include <chrono>

namespace py = pybind11;

namespace orvane::python {
namespace {

// Systems the search may hand over before it waits for Python to take them; as many again may be
// in Python's hands, so that neither side waits for the other at every system.
constexpr std::size_t kWaitingSystems = 1024;
// How often a waiting next() looks at Python's signals: Ctrl+C is answered within this.
constexpr auto kSignalLook = std::chrono::milliseconds(50);

}  // namespace

FindStream::FindStream(const KeyRange& range, const Filter& filter, uint64_t limit, int jobs) {
  thread_ = std::thread(&FindStream::run, this, range, filter, limit, jobs);
}

void FindStream::run(KeyRange range, Filter filter, uint64_t limit, int jobs) {
  ScanControl control;
  control.jobs = jobs;
  control.interrupted = &stop_;
  std::exception_ptr failure;
  try {
    findSystems(range, filter, limit, control, [this](const Star& star) { return hand(star); });
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    failure_ = failure;
  }
  produced_.notify_all();
}

bool FindStream::hand(const Star& star) {
  auto copy = std::make_unique<Star>();
  copy->copyFrom(star);
  std::unique_lock<std::mutex> lock(mutex_);
  taken_.wait(lock, [this] { return waiting_.size() < kWaitingSystems || stop_.load(); });
  if (stop_.load()) return false;
  waiting_.push_back(std::move(copy));
  if (waiting_.size() == 1) produced_.notify_one();
  return true;
}

std::unique_ptr<Star> FindStream::next() {
  if (reading_) throw py::value_error("the search is being read by another thread");
  struct Reading {
    bool& flag;
    explicit Reading(bool& f) : flag(f) { flag = true; }
    ~Reading() { flag = false; }
  } reading(reading_);
  while (taking_.empty()) {
    if (stop_.load()) {
      stopAndJoin();
      return nullptr;
    }
    bool over = false;
    {
      py::gil_scoped_release release;
      std::unique_lock<std::mutex> lock(mutex_);
      produced_.wait_for(lock, kSignalLook,
                         [this] { return !waiting_.empty() || finished_ || stop_.load(); });
      taking_.swap(waiting_);
      if (stop_.load()) taking_.clear();  // closed meanwhile: nothing more is handed over
      over = taking_.empty() && finished_;
    }
    taken_.notify_one();
    if (!taking_.empty()) break;
    if (over) {
      stopAndJoin();
      std::exception_ptr failure;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(failure, failure_);
      }
      if (failure) std::rethrow_exception(failure);
      return nullptr;
    }
    if (PyErr_CheckSignals() != 0) {
      stopAndJoin();
      throw py::error_already_set();
    }
  }
  std::unique_ptr<Star> star = std::move(taking_.front());
  taking_.pop_front();
  return star;
}

void FindStream::close() {
  if (!reading_) {
    stopAndJoin();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  taken_.notify_all();
  produced_.notify_all();
}

void FindStream::stopAndJoin() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  taken_.notify_all();
  // The search never takes the GIL, so it ends whether or not the caller holds it.
  if (thread_.joinable()) thread_.join();
  taking_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.clear();
}

}  // namespace orvane::python
