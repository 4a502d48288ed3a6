// Text from outside (a clipboard, a line of a file) as a message may quote it: one line, short,
// nothing a terminal would act on. No SDL, no GL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// `text` as it may be shown in a one-line message: without the blanks around it, control and
// non-ASCII bytes (a NUL, an escape, a line end, each byte of UTF-8) as '?', cut to `limit`
// characters with "..." after.
std::string printableExcerpt(std::string_view text, std::size_t limit = 40);

}  // namespace orvane
