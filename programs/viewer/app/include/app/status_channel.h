// Every line the viewer has for its user goes through one channel: on stderr at once, after the
// program's name, and, for what is told rather than said, along the bottom of the window for a
// while. No window: the loop draws the window's line and lends the channel its clock.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace orvane {

class StatusChannel {
 public:
  // Milliseconds from any fixed start; wrapping around is fine.
  using Clock = unsigned (*)();

  // How long a told line stays in the window; stderr keeps it for good.
  static constexpr unsigned kWindowLineMs = 8000;

  StatusChannel(const char* program, Clock clock, std::FILE* out = stderr,
                unsigned windowLineMs = kWindowLineMs)
      : program_(program), clock_(clock), out_(out), windowLineMs_(windowLineMs) {}

  // A line on stderr only: what only a reader of the log needs.
  void say(const std::string& line);
  // A line on stderr and along the bottom of the window, replacing the one there.
  void tell(const std::string& line);
  // A line along the bottom of the window only, replacing the one there: what changes too often
  // for a log, such as a search's progress.
  void show(const std::string& line);
  // Takes `line` off the window, unless another line has replaced it since.
  void withdraw(const std::string& line);

  // Called whenever the window's line changes (told, or gone): the window is to be drawn again.
  void onWindowLineChange(std::function<void()> listener) { listener_ = std::move(listener); }
  // The window's line; empty when there is none.
  const std::string& windowLine() const { return windowLine_; }
  // The window's line stays its whole time from now: one told before the window opened.
  void restartWindowLine();
  // Drops the window's line once its time is up.
  void expire();
  // Milliseconds until the window's line goes (0 when it is due); -1 while there is none.
  int msUntilExpiry() const;

 private:
  void put(const std::string& line);
  void windowLineChanged();

  const char* program_;
  Clock clock_;
  std::FILE* out_;
  unsigned windowLineMs_;
  std::function<void()> listener_;
  std::string windowLine_;
  unsigned windowLineUntilMs_ = 0;
};

}  // namespace orvane
