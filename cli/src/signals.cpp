/*
 * For its lifetime, SignalCatcher sends SIGINT and SIGTERM to a handler that records the first
 * signal and sets a flag that long loops can poll. The destructor puts back the handlers it
 * replaced. status() maps the signal caught to an exit status.
 */
#include "orvane/cli/signals.h"

#include "orvane/cli/status.h"

namespace orvane {
namespace {

std::atomic<bool> gCaught{false};
std::atomic<int> gSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler sets them");

extern "C" void onSignal(int signal) {
  int none = 0;
  // Only the first signal is kept: SIGINT followed by SIGTERM still gives kInterrupted.
  gSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
  gCaught.store(true, std::memory_order_relaxed);
}

}  // namespace

SignalCatcher::SignalCatcher() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  // No SA_RESTART: a write blocked on a reader that does not read must give up when asked to.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt_);
  sigaction(SIGTERM, &action, &oldTerm_);
}

SignalCatcher::~SignalCatcher() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

const std::atomic<bool>& SignalCatcher::flag() { return gCaught; }

int SignalCatcher::signal() { return gSignal.load(std::memory_order_relaxed); }

// When neither signal has been caught, the caller's `otherwise` status is returned.
int SignalCatcher::status(int otherwise) {
  switch (signal()) {
    case SIGINT:
      return kInterrupted;
    case SIGTERM:
      return kTerminated;
    default:
      return otherwise;
  }
}

}  // namespace orvane
