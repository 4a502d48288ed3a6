// What every page shares: the style sheet, the page's start and end, and the small formatting
// helpers the sheet, the diagram and the charts write their text with. Private to the library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvane/survey/html.h"
#include "orvane/text/format.h"

namespace orvane::html {

using text::counted;
using text::formatted;

inline std::string esc(std::string_view text) { return htmlEscape(text); }
inline std::string esc(const char* text) { return htmlEscape(text ? text : "?"); }

// A figure as the report prints it (printf's %f and friends), without the trailing zeros that
// only the fixed format adds: "0.130000" reads "0.13".
std::string figure(const char* pattern, double value);

// The star's swatch and disc: the colour the viewer draws the star in, as sRGB hex.
std::optional<std::string> starColour(int32_t index);

// "star", or "cluster" and "phenomenon" for the classes that are not one star.
const char* classNoun(char starClass);

// The page up to and including <body>, with the shared style sheet; and from </body> on, with
// the footer every page carries.
// `program` is named as the page's maker; `bodyClass` "wide" lets a page's map take the window's
// whole width on screen, the rest of the page keeping the width it prints at.
std::string pageStart(const std::string& title, const char* program = "orvane-roll",
                      const char* bodyClass = nullptr);
std::string pageEnd(const char* program = "orvane-roll");

}  // namespace orvane::html
