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
#include <type_traits>

namespace orvane {

namespace detail {
// The longest "%.*f" text of a finite double without its decimals: 309 digits, sign and point.
inline constexpr std::size_t kFixedTextRoom = 350;
// clang-format off
inline constexpr uint64_t kPowersOfTen[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
    1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull};
// clang-format on
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The whole "  %6d\n" line of each die face up to the largest die rolled, padded to 16 bytes so
// that a line is one fixed-size copy.
inline constexpr int kMaxTableFace = 120;
inline constexpr std::size_t kFaceLineLength = 9;
struct FaceLines {
  char text[kMaxTableFace + 1][16];
};
constexpr FaceLines makeFaceLines() {
  FaceLines lines{};
  for (int face = 0; face <= kMaxTableFace; ++face) {
    char* line = lines.text[face];
    for (int i = 0; i < 8; ++i) line[i] = ' ';
    line[8] = '\n';
    int i = 7;
    int rest = face;
    do {
      line[i--] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest > 0);
  }
  return lines;
}
inline constexpr FaceLines kFaceLines = makeFaceLines();
}  // namespace detail

// printf "%*d" into `out` (at least 24 + width bytes); returns the length written.
// Most traced numbers are dice faces and small totals, so those take a short path with two-digit
// pairs; everything else is written from the right.
inline std::size_t formatNumber(char* out, int64_t value, int width) {
  using detail::kPairs;
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::size_t digits = magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : 4;
  while (digits < 20 && magnitude >= detail::kPowersOfTen[digits]) ++digits;
  const std::size_t length = digits + (negative ? 1 : 0);
  const std::size_t total = width > 0 && static_cast<std::size_t>(width) > length
                                ? static_cast<std::size_t>(width)
                                : length;
  if (total - length <= 8) {
    std::memcpy(out, "        ", 8);  // the caller guarantees the room; digits overwrite the rest
  } else {
    std::memset(out, ' ', total - length);
  }
  char* p = out + total;
  while (magnitude >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * magnitude, 2);
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  if (negative) *--p = '-';
  return total;
}

// printf "%.*f" into `out` (at least 350 + precision bytes); returns the length written.
std::size_t formatFixed(char* out, double value, int precision);

// Pieces of a trace line besides literal texts, runtime texts (std::string_view) and plain
// integers (printf "%d").
struct Padded {  // printf "%*d"
  int64_t value;
  int width;
};
struct Fixed {  // printf "%.*f"
  double value;
  int precision = 6;
};

class Trace {
 public:
  explicit Trace(std::FILE* sink) : sink_(sink) {}
  ~Trace() { flush(); }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool on() const { return sink_ != nullptr; }

  // Appends the pieces in order, e.g. put(" Rolled ", count, "D", sides, " total = ", total, "\n").
  // One room check per line, and the write position stays in a register while the line is built.
  template <class... Pieces>
  Trace& put(const Pieces&... pieces) {
    if (sink_ == nullptr) return *this;
    const std::size_t need = (roomFor(pieces) + ... + 0);
    if (need > kCapacity - used_) {
      flush();
      if (need > kCapacity) {
        (putAlone(pieces), ...);
        return *this;
      }
    }
    char* p = buffer_ + used_;
    ((p = write(p, pieces)), ...);
    used_ = static_cast<std::size_t>(p - buffer_);
    return *this;
  }

  // One die face as "  %6d\n", the most frequent line of a trace, copied from a table.
  Trace& putFace(int32_t face) {
    if (face < 0 || face > detail::kMaxTableFace) return put("  ", Padded{face, 6}, "\n");
    if (sink_ == nullptr) return *this;
    // The copy is 16 bytes wide; the next line overwrites the bytes past the newline.
    if (sizeof detail::kFaceLines.text[0] > kCapacity - used_) flush();
    std::memcpy(buffer_ + used_, detail::kFaceLines.text[face], sizeof detail::kFaceLines.text[0]);
    used_ += detail::kFaceLineLength;
    return *this;
  }

  // Hands the buffered text to the FILE*; also done by the destructor.
  void flush();

 private:
  static constexpr std::size_t kCapacity = 16384;
  static constexpr std::size_t kNumberRoom = 24;
  static constexpr int kMaxWidth = 64;

  template <std::size_t N>
  static constexpr std::size_t roomFor(const char (&)[N]) {
    return N - 1;
  }
  static std::size_t roomFor(std::string_view s) { return s.size(); }
  // Integers only: a real must say how it is printed (Fixed{...}).
  template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
  static constexpr std::size_t roomFor(Int) {
    return kNumberRoom;
  }
  static constexpr std::size_t roomFor(Padded) { return kNumberRoom + kMaxWidth; }
  static constexpr std::size_t roomFor(Fixed f) {
    return detail::kFixedTextRoom + static_cast<std::size_t>(f.precision);
  }

  template <std::size_t N>
  static char* write(char* p, const char (&s)[N]) {
    std::memcpy(p, s, N - 1);
    return p + N - 1;
  }
  static char* write(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
  static char* write(char* p, Int value) {
    return p + formatNumber(p, static_cast<int64_t>(value), 0);
  }
  static char* write(char* p, Padded n) {
    return p + formatNumber(p, n.value, n.width < kMaxWidth ? n.width : kMaxWidth);
  }
  static char* write(char* p, Fixed f) { return p + formatFixed(p, f.value, f.precision); }

  // Only for a piece larger than the whole buffer.
  template <class Piece>
  void putAlone(const Piece& piece) {
    if constexpr (std::is_convertible_v<const Piece&, std::string_view>) {
      if (roomFor(piece) > kCapacity) {
        writeLong(piece);
        return;
      }
    }
    put(piece);
  }
  void writeLong(std::string_view s);

  std::FILE* sink_ = nullptr;
  std::size_t used_ = 0;
  char buffer_[kCapacity];
};

// The trace of a generation that nobody reads. Stages are templates over their trace, so with
// this one every formatting call, and the branch deciding whether to format, compiles away.
struct NoTrace {
  static constexpr bool on() { return false; }
  template <class... Pieces>
  NoTrace& put(const Pieces&...) {
    return *this;
  }
  NoTrace& putFace(int32_t) { return *this; }
  void flush() {}
};

}  // namespace orvane
