/*
 * Parses a whole decimal key with an optional sign, accepting only values in the key space; key is
 * written only on success.
 */
#include "orvane/generation/key_text.h"

#include "orvane/generation/key_range.h"

namespace orvane {

bool parseKey(std::string_view text, int32_t& key) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // An empty text or a lone sign is rejected.
  if (i == text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked after each digit, so however long the text, int64 never overflows.
    if (magnitude > -KeyRange::kFirstKey) return false;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // The lower end is already covered by the per-digit bound, since -magnitude >= kFirstKey exactly
  // when magnitude <= -kFirstKey.
  if (value > KeyRange::kLastKey) return false;
  key = static_cast<int32_t>(value);
  return true;
}

}  // namespace orvane
