// The systems shown before, for going back: full copies of the star's record, newest last, at
// most kHistoryLimit of them (the oldest is dropped). Pure: no window.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "orvane/generation/star.h"

namespace orvane {

constexpr std::size_t kHistoryLimit = 256;

class SystemHistory {
 public:
  // Keeps a full copy of `star` as it is now.
  void push(const Star& star);
  // Makes `star` the newest kept system again and forgets that one. False (and `star`
  // untouched) when nothing is kept.
  bool popInto(Star& star);
  std::size_t size() const { return stars_.size(); }

 private:
  // Stars are large and not movable: each copy lives on the heap.
  std::deque<std::unique_ptr<Star>> stars_;
};

}  // namespace orvane
