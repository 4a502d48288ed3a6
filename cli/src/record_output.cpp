#include "orvane/cli/record_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace orvane {
namespace {

constexpr std::size_t kPage = 4096;         // the unit a pipe's buffer is kept in
constexpr std::size_t kQueueBytes = 16384;  // written at once when more is queued

std::size_t pagesFor(std::size_t bytes) { return (bytes + kPage - 1) / kPage; }

}  // namespace

RecordOutput::RecordOutput(int fd, const std::atomic<bool>* stop) : fd_(fd), stop_(stop) {
  struct stat st {};
  if (fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) {
    const int size = fcntl(fd_, F_GETPIPE_SZ);
    if (size > 0) {
      pipe_ = true;
      capacity_ = static_cast<std::size_t>(size);
    }
  }
}

bool RecordOutput::add(const std::string& record) {
  if (stopped_ || error_ != 0) return false;
  if (!queue_.empty() && queue_.size() + record.size() > kQueueBytes && !flush()) return false;
  queue_ += record;
  return true;
}

bool RecordOutput::flush() {
  if (stopped_ || error_ != 0) return false;
  if (queue_.empty()) return true;
  bool ok = writeRun(queue_.data(), queue_.size());
  queue_.clear();
  return ok;
}

// A pipe keeps its bytes in pages, and each write may leave the last page it used part full,
// so the room is counted in pages, with one page lost for each write the reader has not yet
// taken in full. Waits until `size` bytes surely fit, or the stop flag is set.
bool RecordOutput::waitForRoom(std::size_t size) {
  const std::size_t pages = capacity_ / kPage;
  for (;;) {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return false;
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0) return true;  // cannot tell: just write
    if (unread == 0) writesUnread_ = 0;
    const std::size_t used = pagesFor(static_cast<std::size_t>(unread)) + writesUnread_;
    // A run larger than the whole pipe cannot wait for room; it goes out as it can.
    if (pagesFor(size) + 1 > pages || used + pagesFor(size) + 1 <= pages) return true;
    // The reader is behind: wait for it to take something, or for a signal.
    pollfd out{fd_, POLLOUT, 0};
    if (poll(&out, 1, 100) > 0 && (out.revents & (POLLERR | POLLHUP)) != 0) return true;
    if ((out.revents & POLLOUT) != 0) {
      // Some room, but perhaps not enough: give the reader a moment before looking again.
      const timespec pause{0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
  }
}

bool RecordOutput::writeRun(const char* data, std::size_t size) {
  if (pipe_ && !waitForRoom(size)) {
    stopped_ = true;
    return false;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) {
      // Nothing of this run is out yet: stop here, between records. Once part of it is out,
      // the rest follows, so that no record is cut.
      if (done == 0 && stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        stopped_ = true;
        return false;
      }
      continue;
    }
    error_ = errno;
    return false;
  }
  ++writesUnread_;
  return true;
}

}  // namespace orvane
