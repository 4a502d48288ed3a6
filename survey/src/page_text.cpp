/*
 * Wraps a person's text in directional isolates for titles and tooltips.
 */
#include "page_text.h"

namespace orvane::html {

std::string isolatedText(const std::string& text) { return "\u2068" + text + "\u2069"; }

}  // namespace orvane::html
