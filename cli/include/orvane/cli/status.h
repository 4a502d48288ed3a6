// What every program returns and throws for a wrong command line: a header of its own, so that
// code which only reports an outcome does not parse the option machinery.
#pragma once

#include <stdexcept>

namespace orvane {

// Every program's exit statuses.
enum Status : int {
  kDone = 0,
  kFailed = 1,         // a failure while working: output not written, no display
  kBadUsage = 2,       // a wrong command line; one line on stderr names what is wrong
  kInterrupted = 130,  // SIGINT (Ctrl+C): 128 + 2
  kTerminated = 143,   // SIGTERM: 128 + 15
};

// Bad usage. what() is the one line that names the problem, without the program's name.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace orvane
