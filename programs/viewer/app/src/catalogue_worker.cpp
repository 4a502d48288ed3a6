/*
 * Runs catalogue calls on a thread of its own, one request at a time, in the order they were
 * posted. post() queues a request under mutex_ and wakes the thread. run() serves each request
 * outside the lock, then queues the catalogue's lines and the answer as events for take().
 * outstanding_ counts requests not yet answered, so busy() holds until each answer is served and
 * its events taken. finish() stops the thread after serving any saves still queued.
 */
#include "app/catalogue_worker.h"

#include <algorithm>
#include <utility>

namespace orvane {

CatalogueWorker::CatalogueWorker(ViewerCatalogue& catalogue) : catalogue_(catalogue) {
  // Lets the catalogue give up a read once finish has asked to stop.
  catalogue_.setGiveUp([this] { return givingUp(); });
  // The wait is said while it lasts, not once it is over.
  catalogue_.setSayNow([this](std::string line) { push(Event{std::move(line), std::nullopt}); });
  thread_ = std::thread([this] { run(); });
}

void CatalogueWorker::finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Only saves are kept: they hold what the user typed.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [](const Request& r) { return r.kind != Kind::Save; }),
                 queue_.end());
  }
  wake_.notify_all();
  thread_.join();
  catalogue_.setGiveUp(nullptr);
  catalogue_.setSayNow(nullptr);
  catalogue_.setAskedAt(std::nullopt);
}

// True only while stopping and serving a read, so a save already running goes on to its end.
bool CatalogueWorker::givingUp() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_ && servingRead_;
}

void CatalogueWorker::post(Request request) {
  request.postedAt = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the newest Title request waits. Posting a second one drops the first and takes its
    // count back, leaving one counted title.
    if (request.kind == Kind::Title) {
      const auto older = std::find_if(queue_.begin(), queue_.end(),
                                      [](const Request& r) { return r.kind == Kind::Title; });
      if (older != queue_.end()) {
        // Answered as not read: the loop counts one answer for each request.
        queue_.erase(older);
        --outstanding_;
      }
    }
    queue_.push_back(std::move(request));
    ++outstanding_;
  }
  wake_.notify_one();
}

std::vector<CatalogueWorker::Event> CatalogueWorker::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Event> events;
  events.swap(events_);
  return events;
}

bool CatalogueWorker::saving() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return servingSave_ || std::any_of(queue_.begin(), queue_.end(),
                                     [](const Request& r) { return r.kind == Kind::Save; });
}

bool CatalogueWorker::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outstanding_ > 0 || !events_.empty();
}

void CatalogueWorker::push(Event event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

void CatalogueWorker::run() {
  catalogue_.open();
  for (std::string& line : catalogue_.takeLines()) push(Event{std::move(line), std::nullopt});
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait means stopping with nothing left. Saves kept by finish are
      // served before this is reached.
      if (queue_.empty()) return;
      request = std::move(queue_.front());
      queue_.pop_front();
      // Set under the lock so givingUp and saving read a matching pair.
      servingRead_ = request.kind != Kind::Save;
      servingSave_ = request.kind == Kind::Save;
    }
    Answer answer = serve(request);
    // The lines and their answer are queued under one lock, so take() never sees an answer without
    // the lines that came before it.
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::string& line : catalogue_.takeLines()) {
      events_.push_back(Event{std::move(line), std::nullopt});
    }
    events_.push_back(Event{std::nullopt, std::move(answer)});
    --outstanding_;
    servingSave_ = false;
  }
}

CatalogueWorker::Answer CatalogueWorker::serve(const Request& request) {
  // Requests asked for during one hold of the file share its wait.
  catalogue_.setAskedAt(request.postedAt);
  Answer answer;
  answer.request = request;
  switch (request.kind) {
    case Kind::Title:
      answer.entry = catalogue_.entry(request.key);
      answer.ok = true;
      break;
    case Kind::Naming:
      answer.naming = catalogue_.startNaming(request.key);
      answer.ok = answer.naming.read;
      lastNaming_ = answer.naming;
      lastNamingSession_ = request.session;
      break;
    case Kind::Step:
      answer.found = catalogue_.neighbour(request.key, request.direction);
      answer.ok = answer.found.has_value();
      break;
    case Kind::Names: {
      std::optional<std::map<int32_t, std::string>> names =
          catalogue_.names(request.key, request.last);
      answer.ok = names.has_value();
      if (names) answer.names = std::move(*names);
      break;
    }
    case Kind::Save: {
      // Enter may come before the editor's name did: what was read for it is here all the same.
      const bool known = request.opened.read || lastNamingSession_ != request.session;
      answer.ok = catalogue_.saveName(request.key, request.name,
                                      known ? request.opened : lastNaming_, &answer.entry);
      break;
    }
  }
  return answer;
}

}  // namespace orvane
