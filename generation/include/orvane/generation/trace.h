// The console trace of a generation: every die and stage message, in the order they happen.
// Formats by hand into its own buffer because printf costs several times the whole generation;
// the integer and fixed-point pieces produce exactly what printf's %d, %6d and %.Nf would.
// A Trace over a null FILE* formats nothing at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace orvane {

namespace detail {
inline constexpr uint64_t kPowersOfTen[20] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};
}  // namespace detail

// printf "%*d" into `out` (at least 24 + width bytes); returns the length written.
// Writes the digits in place from the right: no temporary, no division to count them.
inline std::size_t formatNumber(char* out, int64_t value, int width) {
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::size_t digits = 1;
  while (digits < 20 && magnitude >= detail::kPowersOfTen[digits]) ++digits;
  const std::size_t length = digits + (negative ? 1 : 0);
  const std::size_t total = width > 0 && static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) : length;
  if (total - length <= 8) {
    std::memcpy(out, "        ", 8);  // the buffer always has this room; digits overwrite the rest
  } else {
    std::memset(out, ' ', total - length);
  }
  char* p = out + total;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  return total;
}

// printf "%.*f" into `out` (at least 350 + precision bytes); returns the length written.
std::size_t formatFixed(char* out, double value, int precision);

class Trace {
 public:
  explicit Trace(std::FILE* sink) : sink_(sink) {}
  ~Trace() { flush(); }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool on() const { return sink_ != nullptr; }

  Trace& text(std::string_view s) {
    if (sink_) {
      if (s.size() <= kCapacity - used_) {
        std::memcpy(buffer_ + used_, s.data(), s.size());
        used_ += s.size();
      } else {
        appendLong(s);
      }
    }
    return *this;
  }
  // printf "%*d": right-aligned in `width` columns (0: no padding; wider than 64 is clipped).
  Trace& number(int64_t value, int width = 0) {
    if (sink_) {
      if (width > kMaxWidth) width = kMaxWidth;
      if (kCapacity - used_ < 24 + kMaxWidth) flush();
      used_ += formatNumber(buffer_ + used_, value, width);
    }
    return *this;
  }
  // printf "%.*f".
  Trace& fixed(double value, int precision = 6) {
    if (sink_) appendFixed(value, precision);
    return *this;
  }

  // Hands the buffered text to the FILE*; also done by the destructor.
  void flush();

 private:
  static constexpr std::size_t kCapacity = 16384;
  static constexpr int kMaxWidth = 64;

  void appendLong(std::string_view s);
  void appendFixed(double value, int precision);

  std::FILE* sink_ = nullptr;
  std::size_t used_ = 0;
  char buffer_[kCapacity];
};

}  // namespace orvane
