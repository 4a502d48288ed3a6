/*
 * Shows a one-line status on stderr, only when wanted and stderr is a terminal. Each show()
 * returns to the line start and overwrites the last one, and clear() erases it.
 */
#include "orvane/cli/progress_line.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace orvane {

ProgressLine::ProgressLine(bool wanted) : enabled_(wanted && isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(const char* format, ...) {
  if (!enabled_) return;
  std::fputc('\r', stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  // Erases what a longer earlier line left to the right.
  std::fputs("\033[K", stderr);
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace orvane
