// Rolling dice and tracing every face as it falls.
#include "orvane/generation/dice.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "orvane/generation/trace.h"

namespace orvane {

Dice Dice::scripted(std::vector<int32_t> faces) {
  Dice dice(0);
  dice.scripted_ = true;
  dice.script_ = std::move(faces);
  return dice;
}

int32_t Dice::scriptedFace(int32_t sides) {
  if (next_ >= script_.size()) {
    throw std::logic_error("scripted dice ran dry: a " + std::to_string(sides) +
                           "-sided die was rolled after all " + std::to_string(script_.size()) +
                           " scripted faces were used");
  }
  int32_t face = script_[next_];
  if (face < 1 || face > sides) {
    throw std::logic_error("scripted face " + std::to_string(face) + " (number " +
                           std::to_string(next_ + 1) + ") cannot come from a " +
                           std::to_string(sides) + "-sided die");
  }
  ++next_;
  return face;
}

int32_t rollDice(Dice& dice, Trace& trace, int32_t sides, int32_t count) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t face = dice.face(sides);
    trace.put("  ", Padded{face, 6}, "\n");
    total += face;
  }
  trace.put(" Rolled ", count, "D", sides, " total = ", total, "\n");
  return total;
}

namespace {

int32_t rollUpward(Dice& dice, Trace& trace) {
  int32_t total = 0;
  int32_t r = dice.face(100);
  trace.put("  ", Padded{r, 6}, "\n");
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
int32_t rollUpAndDown(Dice& dice, Trace& trace) {
  int32_t total = 0;
  int32_t sign = 1;
  int32_t r = dice.face(100);
  trace.put("  ", Padded{r, 6}, "\n");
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

}  // namespace

int32_t rollOpenEnded(Dice& dice, Trace& trace, int32_t upAndDown) {
  return upAndDown == 1 ? rollUpAndDown(dice, trace) : rollUpward(dice, trace);
}

}  // namespace orvane
