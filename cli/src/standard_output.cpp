/*
 * Writes text to standard output and turns the end of a run into an exit status. finishOutput
 * flushes stdout last, lets a caught signal's status win over a failed write, and otherwise
 * reports the write error on stderr.
 */
#include "orvane/cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orvane/cli/signals.h"
#include "orvane/cli/status.h"

namespace orvane {

bool writeText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int writeFailed(const std::string& program, int error) {
  std::fprintf(stderr, "%s: could not write the output: %s\n", program.c_str(),
               std::strerror(error));
  return kFailed;
}

int finishOutput(const std::string& program) {
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
  // Read at once, before later calls can overwrite the flush's error code.
  const int error = errno;
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  return failed ? writeFailed(program, error) : kDone;
}

}  // namespace orvane
