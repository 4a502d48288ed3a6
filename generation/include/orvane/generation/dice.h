// The random source of a generation and the two ways of rolling it.
// Only these functions draw from a Dice; every stage goes through them so that a key always
// replays the same rolls. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

class Trace;

// A 32-bit linear congruential generator with the rand()/srand() rule the keys were made with.
// The C library's rand() uses another rule, so it must not stand in for this one.
class Dice {
 public:
  // Same as srand(seed).
  explicit Dice(int32_t seed) : state_(static_cast<uint32_t>(seed)) {}

  // For tests: a dice that yields exactly `faces` in order. Asking for one more face than given,
  // or getting a scripted face outside 1..sides, throws std::logic_error naming the problem.
  static Dice scripted(std::vector<int32_t> faces);

  // 0..32767, advancing the state by one step.
  int32_t rand() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 32767u);
  }

  // One die: rand() % sides + 1, so low faces are very slightly more likely. sides >= 1.
  int32_t face(int32_t sides) { return scripted_ ? scriptedFace(sides) : rand() % sides + 1; }

  // Scripted faces not used yet (always 0 for a seeded dice).
  std::size_t facesLeft() const { return script_.size() - next_; }

 private:
  int32_t scriptedFace(int32_t sides);

  uint32_t state_ = 0;
  bool scripted_ = false;
  std::vector<int32_t> script_;
  std::size_t next_ = 0;
};

// `count` dice of `sides` faces (faces first, as in the tables); prints each face and a summary.
// A count of 0 or less rolls nothing and returns 0.
int32_t rollDice(Dice& dice, Trace& trace, int32_t sides, int32_t count);

// One open-ended percentile roll: upward only, or upward and downward when upAndDown is 1.
int32_t rollOpenEnded(Dice& dice, Trace& trace, int32_t upAndDown);

}  // namespace orvane
