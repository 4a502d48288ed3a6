// The random source of a generation and the two ways of rolling it.
// Only these functions draw from a Dice; every stage goes through them so that a key always
// replays the same rolls. Standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trace.h"

namespace orvane {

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

  // The generator is 32 bits wide; it is kept in 64, whose low 32 bits follow the same rule,
  // because a uint32_t may alias the int32_t fields that stages write between rolls, which
  // would send the state through memory on every die.
  uint64_t state_ = 0;
  bool scripted_ = false;
  std::vector<int32_t> script_;
  std::size_t next_ = 0;
};

// The same generator without scripted faces, for scans of many keys: with nothing but the state,
// a stage can keep it in a register from one die to the next.
class FreshDice {
 public:
  explicit FreshDice(int32_t seed) : state_(static_cast<uint32_t>(seed)) {}
  int32_t rand() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 32767u);
  }
  int32_t face(int32_t sides) { return rand() % sides + 1; }

  // Passes over `steps` rolls whose faces nobody needs. Why: k steps of the generator are one
  // affine map (state * A_k + C_k), so a run of unread dice costs one multiply instead of a
  // chain of k dependent ones.
  void skip(int32_t steps) {
    if (steps >= 0 && steps < kJumpSteps) {
      const Jump& jump = jumps()[static_cast<std::size_t>(steps)];
      state_ = static_cast<uint32_t>(state_) * jump.mul + jump.add;
      return;
    }
    for (int32_t i = 0; i < steps; ++i) rand();
  }

 private:
  static constexpr int32_t kJumpSteps = 64;  // an outline skips at most 4 + 4 x 12 at once
  struct Jump {
    uint32_t mul;
    uint32_t add;
  };
  static constexpr std::array<Jump, kJumpSteps> makeJumps() {
    std::array<Jump, kJumpSteps> jumps{};
    Jump jump{1u, 0u};
    for (Jump& entry : jumps) {
      entry = jump;
      jump = {jump.mul * 214013u, jump.add * 214013u + 2531011u};
    }
    return jumps;
  }
  static const std::array<Jump, kJumpSteps>& jumps() {
    static constexpr std::array<Jump, kJumpSteps> kJumps = makeJumps();
    return kJumps;
  }

  uint64_t state_ = 0;  // as in Dice
};

// The rolls are defined here, inline, because every stage rolls a die of a constant size: seen at
// the call site, `% sides` becomes a multiplication instead of a hardware division.

// `count` dice of `sides` faces (faces first, as in the tables); prints each face and a summary.
// A count of 0 or less rolls nothing and returns 0.
// D is Dice or FreshDice; Tr is Trace, or NoTrace for a generation that nobody reads (its calls
// compile to nothing).
template <class D, class Tr>
[[gnu::always_inline]] inline int32_t rollDice(D& dice, Tr& trace, int32_t sides, int32_t count) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t face = dice.face(sides);
    trace.putFace(face);
    total += face;
  }
  trace.put(" Rolled ", count, "D", sides, " total = ", total, "\n");
  return total;
}

namespace detail {

template <class D, class Tr>
inline int32_t rollUpward(D& dice, Tr& trace) {
  int32_t total = 0;
  int32_t r = dice.face(100);
  trace.putFace(r);
  while (r >= 96) {
    total += r;
    r = dice.face(100);
    trace.put(" *open ended* + ", r, "\n");
  }
  total += r;
  trace.put(" Rolled 1D100 OE total = ", total, "\n");
  return total;
}

// A 1 to 5 anywhere in the chain counts with the current sign and flips it for what follows;
// a 96 to 100 continues with the current sign. The continuation label follows the roll before.
template <class D, class Tr>
inline int32_t rollUpAndDown(D& dice, Tr& trace) {
  int32_t total = 0;
  int32_t sign = 1;
  int32_t r = dice.face(100);
  trace.putFace(r);
  while (r <= 5 || r >= 96) {
    total += sign * r;
    if (r >= 96) {
      r = dice.face(100);
      trace.put(" *open ended* + ", r, "\n");
    } else {
      sign = -sign;
      r = dice.face(100);
      trace.put(" *open ended down* - ", r, "\n");
    }
  }
  total += sign * r;
  trace.put(" Rolled 1D100 OEUD total = ", total, "\n");
  return total;
}

}  // namespace detail

// One open-ended percentile roll: upward only, or upward and downward when upAndDown is 1.
template <class D, class Tr>
inline int32_t rollOpenEnded(D& dice, Tr& trace, int32_t upAndDown) {
  return upAndDown == 1 ? detail::rollUpAndDown(dice, trace) : detail::rollUpward(dice, trace);
}

}  // namespace orvane
