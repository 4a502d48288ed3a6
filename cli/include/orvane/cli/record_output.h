// Whole records to a file descriptor (standard output, say), for output that a signal may cut
// short: after SIGINT or SIGTERM the reader has only whole records (whole JSON lines, whole CSV
// rows), and a write blocked on a reader that does not read gives up when the stop flag is set.
// On a pipe, a run of records is written only once the pipe has room for all of it, so the
// write does not block half way. No SDL, no GL; prints nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace orvane {

class RecordOutput {
 public:
  // `stop` (SignalCatcher::flag(), say) is polled while waiting; nullptr never stops.
  RecordOutput(int fd, const std::atomic<bool>* stop);

  // Queues one whole record; writes the queue first when it is large. False once the output
  // failed or stopped.
  bool add(const std::string& record);
  // Writes every queued record. False when the output failed (see error()) or stopped.
  bool flush();

  bool stopped() const { return stopped_; }
  int error() const { return error_; }  // the errno of a failed write; 0 otherwise

 private:
  bool writeRun(const char* data, std::size_t size);  // whole records only
  bool waitForRoom(std::size_t size);

  int fd_;
  const std::atomic<bool>* stop_;
  bool pipe_ = false;
  std::size_t capacity_ = 0;      // the pipe's size in bytes
  std::size_t writesUnread_ = 0;  // writes since the pipe was last seen empty
  std::string queue_;
  bool stopped_ = false;
  int error_ = 0;
};

}  // namespace orvane
