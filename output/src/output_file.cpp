// Temporary names are random and created with O_EXCL, so nothing planted in the folder (a file, a
// link) is ever opened, followed or truncated; the rename or link that puts the file in place
// happens inside the target's own folder, so it never crosses file systems.
#include "orvane/output/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

namespace orvane {

namespace {

// Linux's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
constexpr int kTemporaryAttempts = 100;
// How often a wait for a reader looks at the stop flag.
constexpr int kStopCheckMs = 50;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

WriteResult failed(int error) { return {WriteStatus::Failed, std::strerror(error)}; }

// A file descriptor closed on every path out; close() itself is checked where it matters.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; the errno of a failed close (a delayed write error on NFS, say), or 0.
  int close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

// The name the link chain of `path` ends at (the path itself when it is no link), with that
// name's lstat in `info`; `exists` false when the chain ends at a missing name (a dangling link
// creates the file it names, as cp does).
struct Resolved {
  std::string path;
  bool exists = false;
  struct stat info {};
  int error = 0;  // set when the chain cannot be followed (a loop, an unreadable folder)
  std::string refused;  // set, with the reason, when a link of the chain may not be followed
};

// The kernel's protected_symlinks rule: in a sticky folder anyone may write to, only the
// caller's links and the folder owner's are followed; anyone could have planted the others.
// Applied here whether or not the kernel's setting is on, since the chain is followed by hand.
std::string whyNotFollowed(const std::string& link, const struct stat& linkInfo) {
  struct stat folder {};
  if (::stat(folderOf(link).c_str(), &folder) != 0) return {};
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (!shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid) return {};
  return "the link " + link +
         " belongs to another user in a sticky folder anyone may write to, so it is not followed";
}

Resolved resolveLinks(std::string path) {
  Resolved r;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    if (::lstat(path.c_str(), &r.info) != 0) {
      if (errno != ENOENT) r.error = errno;
      r.path = std::move(path);
      return r;
    }
    if (!S_ISLNK(r.info.st_mode)) {
      r.exists = true;
      r.path = std::move(path);
      return r;
    }
    r.refused = whyNotFollowed(path, r.info);
    if (!r.refused.empty()) return r;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) {
      r.error = errno;
      return r;
    }
    const std::string next(target, static_cast<std::size_t>(n));
    path = next[0] == '/' ? next : folderOf(path) + "/" + next;
  }
  r.error = ELOOP;
  return r;
}

WriteResult produceInto(int fd, const Producer& produce, const std::atomic<bool>* stop) {
  OutputStream out(fd, stop);
  std::string reason;
  const bool produced = produce(out, reason);
  if (!out.ok()) return failed(out.error());
  if (!produced) return {WriteStatus::Failed, reason};
  return {WriteStatus::Written, ""};
}

bool stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

WriteResult writeStandardOutput(const Producer& produce, const std::atomic<bool>* stop) {
  if (::isatty(STDOUT_FILENO)) {
    return {WriteStatus::Terminal,
            "standard output is a terminal; redirect it to a file or a pipe"};
  }
  return produceInto(STDOUT_FILENO, produce, stop);
}

// Opening a FIFO for writing waits for a reader. With a stop flag the wait is made of
// non-blocking attempts, so that it can end; the file is then put back to blocking writes.
int openForWriting(const std::string& path, const struct stat& info,
                   const std::atomic<bool>* stop) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (stop == nullptr || !S_ISFIFO(info.st_mode)) return ::open(path.c_str(), flags);
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO && errno != EINTR) return -1;
    if (stopped(stop)) {
      errno = ECANCELED;
      return -1;
    }
    const timespec pause{0, kStopCheckMs * 1'000'000L};
    ::nanosleep(&pause, nullptr);
  }
}

// A device, a FIFO or anything else that is not a regular file: written into, never replaced
// (so -o /dev/null leaves /dev/null a device, and a FIFO keeps its reader).
WriteResult writeInto(const std::string& path, const struct stat& info, const Producer& produce,
                      const std::atomic<bool>* stop) {
  Fd fd(openForWriting(path, info, stop));
  if (fd.get() < 0) return failed(errno);
  WriteResult result = produceInto(fd.get(), produce, stop);
  const int closeError = fd.close();
  if (result.status == WriteStatus::Written && closeError != 0) return failed(closeError);
  return result;
}

// Short, so that a target name near the file system's limit still leaves room for it.
std::string randomName() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string name = ".out-";
  for (int i = 0; i < 8; ++i) name += kLetters[pick(device)];
  return name;
}

WriteResult writeRegular(const Resolved& target, Replace replace, const Producer& produce,
                         const std::atomic<bool>* stop) {
  const std::string folder = folderOf(target.path);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
    temporary = folder + "/" + randomName();
    // O_EXCL never follows a link at the name, nor opens a file planted there. Mode 0666 lets
    // the umask decide a new file's bits, as for any file the user creates.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failed(errno);
  }
  if (fd < 0) return failed(EEXIST);
  Fd file(fd);

  WriteResult result{WriteStatus::Written, ""};
  if (target.exists && ::fchmod(file.get(), target.info.st_mode & 07777) != 0) {
    result = failed(errno);
  }
  if (result.status == WriteStatus::Written) result = produceInto(file.get(), produce, stop);
  // The rename must not put a name on data still in the page cache only.
  if (result.status == WriteStatus::Written && ::fsync(file.get()) != 0 && errno != EINVAL) {
    result = failed(errno);
  }
  const int closeError = file.close();
  if (result.status == WriteStatus::Written && closeError != 0) result = failed(closeError);
  if (result.status != WriteStatus::Written) {
    ::unlink(temporary.c_str());
    return result;
  }

  if (replace == Replace::Allowed) {
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) result = failed(errno);
  } else if (::link(temporary.c_str(), target.path.c_str()) != 0) {
    // link() never replaces: a name taken meanwhile is reported, not overwritten.
    const int error = errno;
    if (error == EEXIST) {
      result = {WriteStatus::Exists, ""};
    } else if ((error == EPERM || error == EOPNOTSUPP) &&
               ::access(target.path.c_str(), F_OK) != 0 &&
               ::rename(temporary.c_str(), target.path.c_str()) == 0) {
      // A file system without hard links: the check just before the rename is the best left.
    } else {
      result = failed(error);
    }
  }
  ::unlink(temporary.c_str());
  return result;
}

}  // namespace

OutputStream::OutputStream(int fd, const std::atomic<bool>* stop) : fd_(fd), stop_(stop) {
  struct stat info {};
  inPieces_ = stop_ != nullptr && ::fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode);
}

// True once the descriptor takes a write without waiting; false when the stop flag ends the wait.
bool OutputStream::waitUntilWritable() {
  for (;;) {
    pollfd out{fd_, POLLOUT, 0};
    const int ready = ::poll(&out, 1, kStopCheckMs);
    // Ready, or an error or hang-up that the write itself will report.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    if (stopped(stop_)) return false;
  }
}

bool OutputStream::write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (error_ == 0 && size > 0) {
    if (inPieces_ && !waitUntilWritable()) {
      error_ = ECANCELED;
      break;
    }
    const ssize_t n = ::write(fd_, bytes, inPieces_ ? std::min<std::size_t>(size, PIPE_BUF) : size);
    if (n < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return error_ == 0;
}

WriteResult writeOutputFile(const std::string& path, Replace replace, const Producer& produce,
                            const std::atomic<bool>* stop) {
  if (path.empty()) return failed(ENOENT);
  if (path == "-") return writeStandardOutput(produce, stop);

  struct stat named {};
  if (::lstat(path.c_str(), &named) == 0) {
    if (replace == Replace::Never) return {WriteStatus::Exists, ""};
  } else if (errno != ENOENT) {
    return failed(errno);
  }
  const Resolved target = resolveLinks(path);
  if (!target.refused.empty()) return {WriteStatus::Failed, target.refused};
  if (target.error != 0) return failed(target.error);
  if (target.exists && S_ISDIR(target.info.st_mode)) return failed(EISDIR);
  if (target.exists && !S_ISREG(target.info.st_mode)) {
    return writeInto(target.path, target.info, produce, stop);
  }
  return writeRegular(target, replace, produce, stop);
}

WriteResult writeOutputFile(const std::string& path, Replace replace, const void* data,
                            std::size_t size) {
  return writeOutputFile(path, replace, [data, size](OutputStream& out, std::string&) {
    return out.write(data, size);
  });
}

}  // namespace orvane
