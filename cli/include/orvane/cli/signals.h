// One way of taking Ctrl+C and SIGTERM for every program: an object, made before any work
// starts, that catches both, sets a flag that scans and writers poll, and records which signal
// came first so the program can exit 130 or 143. No SDL, no GL.
#pragma once

#include <signal.h>

#include <atomic>

namespace orvane {

class SignalCatcher {
 public:
  // Installs the handlers (without SA_RESTART, so that a write or a wait blocked on a slow reader
  // returns with EINTR instead of waiting for it). One at a time per process.
  SignalCatcher();
  // Puts back the handlers that were there before.
  ~SignalCatcher();
  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;

  // Set by the first SIGINT or SIGTERM; scans take it as ScanControl::interrupted.
  static const std::atomic<bool>& flag();
  static bool caught() { return flag().load(std::memory_order_relaxed); }
  // SIGINT or SIGTERM, whichever came first; 0 before either.
  static int signal();
  // kInterrupted for SIGINT, kTerminated for SIGTERM, `otherwise` when none came.
  static int status(int otherwise);

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace orvane
