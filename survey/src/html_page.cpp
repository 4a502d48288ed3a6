// The style sheet and frame of every page. Layout is sized so that a sheet of the largest system
// (12 slots) prints on one A4 or Letter page; diagrams and charts are SVG in user units, scaled to
// the page width by CSS. Everything drawn is black, greys and one light tint, so that a black and
// white print reads.
#include "html_page.h"

#include <algorithm>
#include <cstdio>

#include "orvane/generation/star_colour.h"
#include "page_text.h"

namespace orvane {

// Builds the shared frame of every HTML page, with text escaping and a few value formatters.
// pageStart writes the doctype, the head with a generator line, the escaped title and the whole
// embedded style sheet, then opens the body; pageEnd writes the footer and closes the document. A
// page is therefore pageStart, then its own markup, then pageEnd. htmlEscape, which esc wraps,
// reads its characters from html::validUtf8 rather than from the raw text, and replaces the five
// markup characters. figure, starColour and classNoun turn numbers, colour indices and class
// letters into the words and values the pages print.
std::string htmlEscape(std::string_view text) {
  std::string out;
  // Escapes only lengthen the text, so its input size is a lower bound for the output.
  out.reserve(text.size());
  for (char c : html::validUtf8(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Quotes of both kinds are escaped, so the result can sit inside single- or double-quoted
      // attributes as well as in element text.
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace html {

namespace {

// The sheet is copied into every page's head. It never defines --least-width, --most-width,
// --print-width or --print-height, so the sector map's sizes come from wherever its markup sets
// those properties. The .system rules start each system after the first, or after a summary, on a
// new printed page.
constexpr const char kCss[] = R"(
@page { margin: 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font: 10pt/1.3 "Liberation Sans", Arial, Helvetica, sans-serif; color: #000;
  background: #fff; max-width: 186mm; margin: 6mm auto; padding: 0 3mm; }
@media print { body { max-width: none; margin: 0; padding: 0; } }
@media screen {
  body.wide { max-width: none; }
  body.wide > :not(.sector-map), .sector-map > :not(svg) { max-width: 180mm; }
}
h1 { font-size: 17pt; margin: 0 0 1mm; }
h2 { font-size: 12pt; margin: 4mm 0 1mm; }
p { margin: 1mm 0; }
code { font: 9pt "Liberation Mono", "DejaVu Sans Mono", monospace; background: #f0f0f0;
  padding: 0 2pt; }
.system + .system, .summary + .system { break-before: page; }
.cmd { color: #333; }
.star { display: flex; gap: 4mm; align-items: flex-start; margin: 2mm 0; }
.swatch { flex: none; width: 14mm; height: 14mm; border: 0.6pt solid #000; border-radius: 50%; }
.swatch.none { background: repeating-linear-gradient(45deg, #fff 0 2pt, #999 2pt 3pt); }
dl.figures { display: grid; grid-template-columns: repeat(3, auto auto); gap: 0.5mm 3mm;
  margin: 0; font-size: 9pt; }
dl.figures dt { color: #444; }
dl.figures dd { margin: 0; font-weight: bold; }
figure { margin: 2mm 0; }
svg.orbits { display: block; width: 100%; height: auto; border: 0.6pt solid #999; }
figcaption, .note { font-size: 8pt; color: #333; }
table { border-collapse: collapse; width: 100%; }
table.slots { font-size: 7pt; line-height: 1.15; table-layout: fixed; }
th, td { text-align: left; vertical-align: top; padding: 0.6mm 1.2mm;
  border-bottom: 0.5pt solid #aaa; }
th { border-bottom: 1pt solid #000; font-weight: bold; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
td.n { white-space: nowrap; }
tr.eco td { background: #e4f0dc; }
tr { break-inside: avoid; }
footer { margin-top: 3mm; font-size: 8pt; color: #444; border-top: 0.5pt solid #aaa;
  padding-top: 1mm; }
.chart-box { break-inside: avoid; }
svg.chart { display: block; width: 100%; height: auto; }
table.summary td a { color: #000; }
.name { font-style: italic; }
.tags .tag { font-size: 9pt; border: 0.5pt solid #666; border-radius: 2pt; padding: 0 2pt; }
.notes { border-left: 1.5pt solid #666; padding-left: 2mm; margin: 2mm 0; }
.notes h3 { font-size: 10pt; margin: 0; }
.notes p { white-space: pre-wrap; overflow-wrap: anywhere; }
.sector-map { break-inside: avoid; break-after: page; }
svg.sector { display: block; margin: 2mm auto; width: 100%; height: auto;
  min-width: var(--least-width); max-width: var(--most-width); }
@media print { svg.sector { width: var(--print-width); height: var(--print-height); min-width: 0;
  max-width: none; } }
svg.sector polygon { fill: #fff; stroke: #000; stroke-width: 1; }
svg.sector .fail polygon { fill: #e4e4e4; }
svg.sector .fail .content { opacity: 0.35; }
svg.sector text { font-family: "Liberation Sans", Arial, Helvetica, sans-serif;
  text-anchor: middle; fill: #000; }
svg.sector .number { font-size: 9px; }
svg.sector .slots { font-size: 10px; font-weight: bold; }
svg.sector .marks { font-size: 9px; font-weight: bold; letter-spacing: 0.5px; }
svg.sector .name { font-style: normal; }
svg.sector a:hover polygon { fill: #f0f0f0; }
)";

}  // namespace

std::string figure(const char* pattern, double value) {
  std::string text = formatted(pattern, value);
  // Trimming is limited to output with a decimal point and no exponent. Without this check, an
  // integer like "120" or an exponent like "1e+10" would lose real zeros.
  if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // Tiny negatives can round to a negative zero. For example, "%f" of -0.0000001 gives
  // "-0.000000", which trims to "-0" and is then printed as "0".
  return text == "-0" ? "0" : text;
}

std::optional<std::string> starColour(int32_t index) {
  const std::optional<StarRgb> rgb = starRgb(index);
  // An index with no known colour yields no string, and callers fall back to a pattern fill.
  if (!rgb) return std::nullopt;
  // Channels are scaled to 0..255 and rounded half up: 0.5 gives 127.5 + 0.5 = 128.
  const auto byte = [](float channel) { return static_cast<int>(channel * 255.0f + 0.5f); };
  // Eight bytes hold the '#', six hex digits and the terminator.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(rgb->r), byte(rgb->g), byte(rgb->b));
  return std::string(hex);
}

const char* classNoun(char starClass) {
  if (starClass == 'P') return "phenomenon";
  if (starClass == 'C') return "cluster";
  // Every letter other than P and C, including unrecognised ones, is called a star.
  return "star";
}

std::string pageStart(const std::string& title, const char* program, const char* bodyClass) {
  // Only the title is escaped. program and bodyClass are inserted as given, so they must not
  // contain quotes or markup. A null bodyClass gives a bare <body>.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"" +
         std::string(program) + " " ORVANE_VERSION "\">\n<title>" + esc(title) +
         "</title>\n<style>" + kCss + "</style>\n</head>\n" +
         (bodyClass ? "<body class=\"" + std::string(bodyClass) + "\">\n" : "<body>\n");
}

std::string pageEnd(const char* program) {
  // ORVANE_VERSION is joined to the adjacent literal at compile time, so the footer and the
  // generator line always name the same version.
  return "<footer>Made by " + std::string(program) + " " ORVANE_VERSION
         ". Every figure is the one the program's report and JSON export give.</footer>\n"
         "</body>\n</html>\n";
}

}  // namespace html
}  // namespace orvane
