// The console trace of a generation: every die and stage message, in the order they happen.
// Formats by hand into its own buffer because printf costs more than the whole generation; the
// integer and fixed-point pieces produce exactly what printf's %d, %6d and %.Nf would.
// A Trace over a null FILE* formats nothing at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace orvane {

class Trace {
 public:
  explicit Trace(std::FILE* sink) : sink_(sink) {}
  ~Trace() { flush(); }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool on() const { return sink_ != nullptr; }

  Trace& text(std::string_view s) {
    if (sink_) append(s);
    return *this;
  }
  // printf "%*d": right-aligned in `width` columns (0: no padding).
  Trace& number(int64_t value, int width = 0) {
    if (sink_) appendNumber(value, width);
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
  void append(std::string_view s);
  void appendNumber(int64_t value, int width);
  void appendFixed(double value, int precision);
  char* room(std::size_t n);

  std::FILE* sink_ = nullptr;
  std::size_t used_ = 0;
  char buffer_[16384];
};

// The same pieces into a caller's buffer, for tests and the reports. Returns the length written;
// `out` must hold at least 32 bytes for a number and 350 + precision for a fixed value.
std::size_t formatNumber(char* out, int64_t value, int width);
std::size_t formatFixed(char* out, double value, int precision);

}  // namespace orvane
