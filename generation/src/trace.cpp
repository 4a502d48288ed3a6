// Hand-made %d and %.Nf formatting for the trace buffer.
#include "orvane/generation/trace.h"

#include <charconv>
#include <cstring>

namespace orvane {

namespace {
// Longest fixed-point text of a finite double: 309 integer digits, sign, point, precision.
constexpr std::size_t kFixedRoom = 350;
}  // namespace

std::size_t formatNumber(char* out, int64_t value, int width) {
  char digits[24];
  std::size_t n = 0;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  std::size_t length = 0;
  for (std::size_t pad = n; pad < static_cast<std::size_t>(width); ++pad) out[length++] = ' ';
  while (n > 0) out[length++] = digits[--n];
  return length;
}

std::size_t formatFixed(char* out, double value, int precision) {
  // to_chars rounds exactly like glibc's printf (correctly, ties to even), and it never looks at
  // the locale, which printf would.
  auto result = std::to_chars(out, out + kFixedRoom + precision, value, std::chars_format::fixed, precision);
  return static_cast<std::size_t>(result.ptr - out);
}

void Trace::flush() {
  if (sink_ && used_ > 0) std::fwrite(buffer_, 1, used_, sink_);
  used_ = 0;
}

char* Trace::room(std::size_t n) {
  if (used_ + n > sizeof buffer_) flush();
  return buffer_ + used_;
}

void Trace::append(std::string_view s) {
  if (s.size() > sizeof buffer_) {
    flush();
    std::fwrite(s.data(), 1, s.size(), sink_);
    return;
  }
  std::memcpy(room(s.size()), s.data(), s.size());
  used_ += s.size();
}

void Trace::appendNumber(int64_t value, int width) {
  // The trace pads to 6 columns at most; a wider request is clipped rather than overrun.
  constexpr int kMaxWidth = 64;
  if (width > kMaxWidth) width = kMaxWidth;
  used_ += formatNumber(room(24 + kMaxWidth), value, width);
}

void Trace::appendFixed(double value, int precision) {
  used_ += formatFixed(room(kFixedRoom + precision), value, precision);
}

}  // namespace orvane
