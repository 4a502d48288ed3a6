// Hand-made %d and %.Nf formatting for the trace buffer.
#include "trace.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace orvane {

namespace {

using detail::kPowersOfTen;

// Exact decimal rounding by integer arithmetic for the values a trace holds: the double is
// m x 2^e, so value x 10^p = m x 10^p x 2^e, which for these ranges fits in 128 bits.
// Returns 0 when the value is outside the fast range.
std::size_t formatFixedFast(char* out, double value, int precision) {
  if (precision < 0 || precision > 9 || !(std::fabs(value) < 1e15)) return 0;
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biasedExponent != 0) mantissa |= uint64_t{1} << 52;
  // |value| = mantissa x 2^-shift (subnormals have the exponent of the smallest normal)
  const int shift = 1075 - (biasedExponent != 0 ? biasedExponent : 1);
  using u128 = unsigned __int128;
  const u128 scaled = static_cast<u128>(mantissa) * kPowersOfTen[precision];
  u128 units = 0;  // value x 10^precision, rounded half to even
  // Below 1e15 the shift is at least 3; from 120 on the value is far below half a unit.
  if (shift < 120) {
    units = scaled >> shift;
    const u128 remainder = scaled & ((static_cast<u128>(1) << shift) - 1);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (units & 1) != 0)) ++units;
  }
  // Six decimals is what the trace prints; a constant divisor spares a hardware division.
  const uint64_t scale = kPowersOfTen[precision];
  uint64_t whole = 0;
  uint64_t decimals = 0;
  if ((units >> 64) != 0) {
    whole = static_cast<uint64_t>(units / scale);
    decimals = static_cast<uint64_t>(units % scale);
  } else if (precision == 6) {
    whole = static_cast<uint64_t>(units) / 1000000;
    decimals = static_cast<uint64_t>(units) % 1000000;
  } else {
    whole = static_cast<uint64_t>(units) / scale;
    decimals = static_cast<uint64_t>(units) % scale;
  }
  std::size_t length = 0;
  // printf keeps the sign of a negative value that rounds to zero ("-0.000000").
  if (std::signbit(value)) out[length++] = '-';
  length += formatNumber(out + length, static_cast<int64_t>(whole), 0);
  if (precision > 0) {
    out[length++] = '.';
    if (precision == 6) {
      // Three independent pairs rather than a chain of divisions.
      const uint64_t high = decimals / 10000;
      const uint64_t low = decimals % 10000;
      std::memcpy(out + length, detail::kPairs + 2 * high, 2);
      std::memcpy(out + length + 2, detail::kPairs + 2 * (low / 100), 2);
      std::memcpy(out + length + 4, detail::kPairs + 2 * (low % 100), 2);
      return length + 6;
    }
    char* p = out + length + precision;
    int left = precision;
    for (; left >= 2; left -= 2) {
      p -= 2;
      std::memcpy(p, detail::kPairs + 2 * (decimals % 100), 2);
      decimals /= 100;
    }
    if (left == 1) *--p = static_cast<char>('0' + decimals % 10);
    length += static_cast<std::size_t>(precision);
  }
  return length;
}

}  // namespace

std::size_t formatFixed(char* out, double value, int precision) {
  if (std::size_t length = formatFixedFast(out, value, precision)) return length;
  // to_chars rounds exactly like glibc's printf (correctly, ties to even), and it never looks at
  // the locale, which printf would.
  auto result = std::to_chars(out, out + detail::kFixedTextRoom + precision, value,
                              std::chars_format::fixed, precision);
  return static_cast<std::size_t>(result.ptr - out);
}

void Trace::flush() {
  if (sink_ && used_ > 0) std::fwrite(buffer_, 1, used_, sink_);
  used_ = 0;
}

void Trace::writeLong(std::string_view s) {
  flush();
  std::fwrite(s.data(), 1, s.size(), sink_);
}

}  // namespace orvane
