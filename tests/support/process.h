// The one way tests run programs: find one on PATH, start it with its streams where the test
// wants them, wait for it (bounded, never by a fixed sleep), and end it when the test is done
// with it. Header only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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
// descriptors either a file opened for it (0 for reading, others written afresh) or one of ours.
struct Launch {
  std::vector<std::string> args;
  std::map<int, std::filesystem::path> files;
  std::map<int, int> fds;
  Environment env;
};

// A started program, waited for (and first killed, if it still runs) when it goes, so that no
// test leaves one behind.
class Child {
 public:
  Child() = default;
  explicit Child(const Launch& launch) { start(launch); }
  ~Child() { kill(SIGKILL), wait(); }
  Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}
  Child& operator=(Child&& other) noexcept {
    if (this != &other) {
      kill(SIGKILL), wait();
      pid_ = std::exchange(other.pid_, -1);
      status_ = other.status_;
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
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      settle(status);
    }
    return status_ == kNotStarted ? -1 : status_;
  }

  // Waits up to `limit` for the program to end; nullopt (the program still running) if it did
  // not. The limit only turns a program that never ends into a failure with a message.
  std::optional<int> waitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t ended = waitpid(pid_, &status, WNOHANG);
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
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  pid_t pid_ = -1;
  int status_ = kNotStarted;
};

// Runs a program to its exit, stdout into `out` and stderr into `err`; returns its exit status
// (128 + a signal that ended it), or -1 when it could not start.
inline int runToFiles(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::filesystem::path& err) {
  Child child(Launch{args, {{1, out}, {2, err}}, {}, {}});
  return child.wait();
}

}  // namespace orvane::test_support
