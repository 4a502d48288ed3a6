// The viewer's catalogue on a thread of its own, so that no frame ever waits on the file: another
// program may hold it for a minute while the picture goes on turning. Requests are queued as keys
// ask them; what comes back (answers, and the lines to say, in the order they came) is taken by
// the loop once a pass. No window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/viewer_catalogue.h"

namespace orvane {

class CatalogueWorker {
 public:
  enum class Kind {
    Title,   // the entry of the shown system, for its title
    Naming,  // B: the name the editor starts from
    Step,    // ] or [: the catalogued neighbour
    Save,    // Enter in the editor: the name into the catalogue
    Names,   // Tab: the names of a sector's keys, for its map
  };
  struct Request {
    Kind kind = Kind::Title;
    int32_t key = 0;
    int32_t last = 0;  // Names: the keys from `key` to this one
    Direction direction = Direction::Forward;  // Step
    std::string name;                          // Save
    NamingStart opened;                        // Save: what the editor found when it opened
    unsigned session = 0;                      // Naming, Save: which opening of the editor
    std::chrono::steady_clock::time_point postedAt{};  // set by post()
  };
  struct Answer {
    Request request;
    bool ok = false;  // the catalogue was read (Title, Naming, Step) or written (Save)
    std::optional<CatalogueEntry> entry;  // Title; Save: the entry as saved
    NamingStart naming;                   // Naming
    std::optional<int32_t> found;         // Step
    std::map<int32_t, std::string> names;  // Names
  };
  // A line to say, or an answer: in the order they happened.
  struct Event {
    std::optional<std::string> line;
    std::optional<Answer> answer;
  };

  // Opens `catalogue` on the worker's thread: the first lines to say come from there.
  explicit CatalogueWorker(ViewerCatalogue& catalogue);
  CatalogueWorker(const CatalogueWorker&) = delete;
  CatalogueWorker& operator=(const CatalogueWorker&) = delete;
  ~CatalogueWorker() { finish(); }

  // Ends the thread. Reads still queued or waiting are given up; a save is not: a typed name is
  // never lost by quitting, so a save still waiting for the file is waited for. What it says is
  // left to take.
  void finish();
  // A save is queued or under way.
  bool saving() const;

  // Queues `request`. A title asked for before and not yet begun is dropped: only the shown
  // system's title matters.
  void post(Request request);
  // What has happened since the last call.
  std::vector<Event> take();
  // Requests posted and not yet answered, or answers and lines not yet taken.
  bool busy() const;

 private:
  void run();
  Answer serve(const Request& request);
  void push(Event event);
  // The busy handler's question: a read waiting while the viewer quits stops waiting.
  bool givingUp() const;

  ViewerCatalogue& catalogue_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::vector<Event> events_;
  unsigned outstanding_ = 0;  // posted, not yet answered
  bool stopping_ = false;
  // What the last Naming found, for a save asked before its answer was taken.
  NamingStart lastNaming_;
  unsigned lastNamingSession_ = 0;
  bool servingRead_ = false;  // the request under way is a read
  bool servingSave_ = false;  // ... or a save
  std::thread thread_;
};

}  // namespace orvane
