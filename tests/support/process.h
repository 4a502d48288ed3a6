// The one way tests run programs: find one on PATH, start it with its streams where the test
// wants them (files, pipes, or collected as text), wait for it or for a state it brings about
// (bounded, never by a fixed sleep), and end it when the test is done with it. Header only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace orvane::test_support {

// The path of an executable `name` on PATH, or "" when there is none.
inline std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// Changes to the environment for a run: a name mapped to nullopt is unset.
using Environment = std::map<std::string, std::optional<std::string>>;

// How a program is started: its arguments (the first is its path), and for each of its file
// descriptors either a file opened for it (0 for reading, others written afresh) or one of ours;
// with `addressSpace`, its address space capped at that many bytes (RLIMIT_AS).
struct Launch {
  std::vector<std::string> args;
  std::map<int, std::filesystem::path> files;
  std::map<int, int> fds;
  Environment env;
  rlim_t addressSpace = 0;
};

// A pipe whose ends close with it. Both ends are closed on exec: a program gets one only as a
// Launch's descriptor, so that a reader sees the end of its input when that program ends, however
// many others the test starts meanwhile.
class Pipe {
 public:
  Pipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() { closeRead(), closeWrite(); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void closeRead() { closeEnd(0); }
  void closeWrite() { closeEnd(1); }

 private:
  void closeEnd(int i) {
    if (fds_[i] >= 0) close(fds_[i]);
    fds_[i] = -1;
  }
  int fds_[2];
};

// A started program, waited for (and first killed, if it still runs) when it goes, so that no
// test leaves one behind.
class Child {
 public:
  Child() = default;
  explicit Child(const Launch& launch) { start(launch); }
  ~Child() { kill(SIGKILL), wait(); }
  Child(Child&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)),
        status_(other.status_),
        signal_(other.signal_),
        usage_(other.usage_) {}
  Child& operator=(Child&& other) noexcept {
    if (this != &other) {
      kill(SIGKILL), wait();
      pid_ = std::exchange(other.pid_, -1);
      status_ = other.status_;
      signal_ = other.signal_;
      usage_ = other.usage_;
    }
    return *this;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 || status_ != kNotStarted; }

  // Hands the running program over to a caller that waits for it by its pid itself.
  pid_t release() { return std::exchange(pid_, -1); }
  pid_t pid() const { return pid_; }

  void kill(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Waits for the program to end; its exit status, 128 + the signal that ended it, or -1 when
  // it never started.
  int wait() {
    if (pid_ > 0) {
      int status = 0;
      while (wait4(pid_, &status, 0, &usage_) < 0 && errno == EINTR) {
      }
      settle(status);
    }
    return status_ == kNotStarted ? -1 : status_;
  }

  // Whether the program has ended (it is then waited for); never blocks.
  bool ended() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (wait4(pid_, &status, WNOHANG, &usage_) != pid_) return false;
    settle(status);
    return true;
  }

  // The signal that ended the program, 0 when it exited (or has not ended): tells a program that
  // caught SIGINT and exited with 130 from one that SIGINT killed.
  int signal() const { return signal_; }

  // The program's peak memory (its largest resident set), in KiB, once it has ended.
  long maxRssKiB() const { return usage_.ru_maxrss; }

  // Waits up to `limit` for the program to end; nullopt (the program still running) if it did
  // not. The limit only turns a program that never ends into a failure with a message.
  std::optional<int> waitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t ended = wait4(pid_, &status, WNOHANG, &usage_);
      if (ended == pid_) {
        settle(status);
        break;
      }
      if (ended < 0 && errno != EINTR) return std::nullopt;
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      poll(nullptr, 0, 5);
    }
    return wait();
  }

 private:
  static constexpr int kNotStarted = -2;

  void settle(int status) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid_ = -1;
  }

  void start(const Launch& launch) {
    // Everything the child needs is made before the fork: between fork and exec a threaded
    // program may only make system calls.
    std::vector<char*> argv;
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (launch.env.count(entry.substr(0, entry.find('='))) == 0) envText.push_back(entry);
    }
    for (const auto& [name, value] : launch.env) {
      if (value) envText.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::pair<int, std::string>> files;
    for (const auto& [fd, path] : launch.files) files.emplace_back(fd, path.string());

    const rlimit cap{launch.addressSpace, launch.addressSpace};

    pid_ = fork();
    if (pid_ != 0) {
      if (pid_ < 0) status_ = kNotStarted;
      return;
    }
    // Our descriptors are first moved above every target, so that placing one never closes
    // another that is still to be placed.
    std::vector<std::pair<int, int>> moved;
    for (const auto& [target, ours] : launch.fds) moved.emplace_back(target, fcntl(ours, F_DUPFD, 100));
    for (const auto& [target, path] : files) {
      const int fd = target == 0 ? open(path.c_str(), O_RDONLY)
                                 : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(127);
      dup2(fd, target);
      if (fd != target) close(fd);
    }
    for (const auto& [target, ours] : moved) dup2(ours, target);
    for (const auto& [target, ours] : moved) close(ours);
    if (launch.addressSpace != 0 && setrlimit(RLIMIT_AS, &cap) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  pid_t pid_ = -1;
  int status_ = kNotStarted;
  int signal_ = 0;
  rusage usage_{};
};

// Runs a program to its exit, stdout into `out` and stderr into `err`; returns its exit status
// (128 + a signal that ended it), or -1 when it could not start.
inline int runToFiles(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::filesystem::path& err) {
  Child child(Launch{args, {{1, out}, {2, err}}, {}, {}, 0});
  return child.wait();
}

// What a program wrote, and how it ended.
struct Collected {
  int status = -1;  // as Child::wait gives it
  int signal = 0;   // as Child::signal gives it
  std::string out;
  std::string err;
  std::uint64_t outBytes = 0;  // kept even when `out` is not
};

enum class KeepOut { Yes, CountOnly };

// Runs a program to its exit with its stdout and stderr on pipes (those of the two the launch
// does not send elsewhere), both read as they fill so that a program writing much on one is never
// stopped by the other. `watch`, when given, is asked every few milliseconds, with the program and
// what has arrived so far, until it returns true: to signal the program at a moment, say. With
// KeepOut::CountOnly, stdout is only counted (a page of 90 MB need not be held).
inline Collected collect(Launch launch,
                         const std::function<bool(Child&, const Collected&)>& watch = {},
                         KeepOut keep = KeepOut::Yes) {
  Collected got;
  Pipe pipes[2];
  pollfd fds[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
  for (int i = 0; i < 2; ++i) {
    const int target = i + 1;
    if (launch.files.count(target) != 0 || launch.fds.count(target) != 0) continue;
    if (!pipes[i].ok()) return got;
    launch.fds[target] = pipes[i].writeEnd();
    fds[i].fd = pipes[i].readEnd();
  }
  Child child(launch);
  pipes[0].closeWrite();
  pipes[1].closeWrite();
  bool watching = static_cast<bool>(watch);
  int open = (fds[0].fd >= 0) + (fds[1].fd >= 0);
  while (open > 0 || (watching && !child.ended())) {
    if (watching && watch(child, got)) watching = false;
    if (open == 0) {
      usleep(5000);
      continue;
    }
    poll(fds, 2, watching ? 5 : -1);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fds[i].fd = -1;
        --open;
      } else if (i == 1) {
        got.err.append(buffer, static_cast<std::size_t>(n));
      } else {
        got.outBytes += static_cast<std::uint64_t>(n);
        if (keep == KeepOut::Yes) got.out.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  got.status = child.wait();
  got.signal = child.signal();
  return got;
}

// Asks `ready` every `pause` until it holds; false once `limit` has passed first. The limit
// decides nothing about speed: it only turns a wait for a state that never comes into a failure
// with a message, long before CTest's timeout would end the test without one.
template <class Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(60),
               std::chrono::microseconds pause = std::chrono::milliseconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    usleep(static_cast<useconds_t>(pause.count()));
  }
  return true;
}

}  // namespace orvane::test_support
