#include "app/history.h"

namespace orvane {

void SystemHistory::push(const Star& star) {
  std::unique_ptr<Star> copy;
  if (stars_.size() >= kHistoryLimit) {
    // The oldest record is reused instead of freed and allocated again.
    copy = std::move(stars_.front());
    stars_.pop_front();
  } else {
    copy = std::make_unique<Star>();
  }
  copy->copyFrom(star);
  stars_.push_back(std::move(copy));
}

bool SystemHistory::popInto(Star& star) {
  if (stars_.empty()) return false;
  star.copyFrom(*stars_.back());
  stars_.pop_back();
  return true;
}

}  // namespace orvane
