// A key read from the clipboard: the decimal text Ctrl+C puts there, or whatever the user copied.
// Pure: no window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvane {

// Clipboard text longer than this is no key, however many blanks surround it; it is not read.
constexpr std::size_t kLongestKeyText = 4096;

// A decimal 32-bit key, with blanks (spaces, tabs, line ends) around it ignored. False (and
// `key` untouched) for anything else.
bool keyFromClipboardText(const std::string& text, int32_t& key);

// The clipboard text is quoted in messages with printableExcerpt (orvane/cli/printable.h).

}  // namespace orvane
