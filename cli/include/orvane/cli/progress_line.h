// One progress line on stderr, redrawn in place with \r, and only when stderr is a terminal, so
// that logs, pipes and CI stay clean. The programs word the line; this owns how it is shown.
#pragma once

namespace orvane {

class ProgressLine {
 public:
  // Shown only when `wanted` and stderr is a terminal.
  explicit ProgressLine(bool wanted = true);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool enabled() const { return enabled_; }
  // Replaces the line with printf-formatted text (one line, no newline).
  void show(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Takes the line away: before a message goes to the same terminal, and at the end.
  void clear();

 private:
  bool enabled_ = false;
  bool shown_ = false;
};

}  // namespace orvane
