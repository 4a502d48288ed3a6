// The scripted dice of the tests.
#include "dice.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace orvane {

// The seed 0 is never used, because face() skips rand() once scripted_ is set; the faces are moved
// in and consumed from next_ = 0.
Dice Dice::scripted(std::vector<int32_t> faces) {
  Dice dice(0);
  dice.scripted_ = true;
  dice.script_ = std::move(faces);
  return dice;
}

int32_t Dice::scriptedFace(int32_t sides) {
  // This is checked before the range, so running dry is reported first.
  if (next_ >= script_.size()) {
    throw std::logic_error("scripted dice ran dry: a " + std::to_string(sides) +
                           "-sided die was rolled after all " + std::to_string(script_.size()) +
                           " scripted faces were used");
  }
  int32_t face = script_[next_];
  // A face is checked against the sides asked at this roll. For example, a scripted 7 on a 6-sided
  // die throws, and next_ is not advanced.
  if (face < 1 || face > sides) {
    throw std::logic_error("scripted face " + std::to_string(face) + " (number " +
                           std::to_string(next_ + 1) + ") cannot come from a " +
                           std::to_string(sides) + "-sided die");
  }
  ++next_;
  return face;
}

}  // namespace orvane
