/*
 * Prints status lines, prefixed with the program name, to a stream, and keeps one line as the
 * window's line until its deadline passes. `tell` both prints and shows, while `show` only shows,
 * and a changed line calls the listener so the window is redrawn. `withdraw` removes a line only
 * while it is still the one shown, and `expire` clears it once the clock reaches the deadline.
 */
#include "app/status_channel.h"

#include <algorithm>

namespace orvane {

void StatusChannel::say(const std::string& line) {
  std::fprintf(out_, "%s: %s\n", program_, line.c_str());
}

void StatusChannel::tell(const std::string& line) {
  say(line);
  put(line);
  windowLineChanged();
}

void StatusChannel::show(const std::string& line) {
  // The same line again only stays longer: nothing to draw anew.
  const bool changed = line != windowLine_;
  put(line);
  if (changed) windowLineChanged();
}

void StatusChannel::put(const std::string& line) {
  windowLine_ = line;
  windowLineUntilMs_ = clock_() + windowLineMs_;
}

void StatusChannel::withdraw(const std::string& line) {
  if (line.empty() || line != windowLine_) return;
  windowLine_.clear();
  windowLineChanged();
}

void StatusChannel::restartWindowLine() {
  if (!windowLine_.empty()) windowLineUntilMs_ = clock_() + windowLineMs_;
}

void StatusChannel::expire() {
  if (windowLine_.empty() || msUntilExpiry() > 0) return;
  windowLine_.clear();
  windowLineChanged();
}

int StatusChannel::msUntilExpiry() const {
  if (windowLine_.empty()) return -1;
  return std::max(0, static_cast<int>(windowLineUntilMs_ - clock_()));
}

void StatusChannel::windowLineChanged() {
  if (listener_) listener_();
}

}  // namespace orvane
