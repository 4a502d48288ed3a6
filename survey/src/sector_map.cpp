// The page of a sector: its map on a hex grid, the table of the hexes that pass and their sheets.
// The map is flat-topped hexes in columns, 0101 at the top left, every even column half a hex
// lower, sized in millimetres so that the map and its legend print on one A4 or Letter page
// whatever the size, from 1x1 to 99x99, and to the window's width on screen.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "html_page.h"
#include "orbit_diagram.h"
#include "orvane/survey/export.h"
#include "orvane/survey/hex_map.h"
#include "orvane/survey/html.h"
#include "page_text.h"
#include "system_sheet.h"

namespace orvane {

namespace {

using namespace html;

// The grid in SVG user units, the window's map's own: a hex's circumradius.
constexpr double kSide = kHexSide;

using Point = MapPoint;

// The largest the map may print, under the page's heading and above its legend, on either paper
// (A4 less its margins is 186 x 273 mm, Letter 192 x 255 mm); and how large one unit may grow,
// so that a small sector is not drawn with hexes a hand wide. An 8x10 map is as tall as it may
// be: its names print at 9.5 units x 212 mm / 735 units, 7.8 pt.
constexpr double kMapWidthMm = 180;
constexpr double kMapHeightMm = 212;
constexpr double kMostMmPerUnit = 0.5;

// On screen the map takes the window's width, but never so little that its names shrink below
// 8 CSS pixels (a narrower window scrolls it sideways, and the browser's zoom then enlarges it),
// nor so much that a small sector's hexes grow wider than 320 pixels.
constexpr double kLeastNamePixels = 8;
constexpr double kMostPixelsPerUnit = 4;

// What a hex holds, in units from its centre (y grows downwards). Its widest band, across the
// middle, is left to the name, on up to two lines; the number, the star, the slots and the marks
// share the upper half.
constexpr double kNumberY = -23;  // baseline, 9 units tall
constexpr Point kStarAt = kMapStarAt;
constexpr Point kSlotsAt = {14, -13};  // baseline, 10 units bold
constexpr Point kMarksAt = {14, -3};   // baseline, 9 units bold
constexpr double kNameSize = 9.5;
constexpr double kNameLineY[] = {8, 18.5};  // baselines
constexpr double kNameRoom[] = {65, 52};    // the width each line has inside the outline
constexpr std::size_t kMostNameCharacters = 24;

// A cluster has no colour of its own; its discs are grey, so that they read as stars.
constexpr char kClusterGreyCss[] = "#c8c8c8";

// The star as the sheets colour it: a disc; a cluster as three small ones; a phenomenon, or any
// other system without a colour, as a dashed ring.
std::string starMark(const Star& star, Point at) {
  const std::optional<std::string> colour = starColour(star.colourIndex);
  if (star.starClass == 'C') {
    std::string out = "<g class=\"star cluster\">";
    for (const Point& o : kClusterDiscs) {
      out += formatted(
          "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\" stroke=\"#000\" "
          "stroke-width=\"0.6\"/>",
          at.x + o.x, at.y + o.y, kClusterDiscRadius, colour ? colour->c_str() : kClusterGreyCss);
    }
    return out + "</g>";
  }
  const double r = discRadius(star.starClass);
  if (!colour) {
    return formatted(
        "<circle class=\"star ring\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"none\" "
        "stroke=\"#000\" stroke-width=\"1\" stroke-dasharray=\"2 2\"/>",
        at.x, at.y, r);
  }
  return formatted(
      "<circle class=\"star\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\" stroke=\"#000\" "
      "stroke-width=\"0.6\"/>",
      at.x, at.y, r, colour->c_str());
}

std::string outline(Point c) {
  const std::array<Point, 6> p = hexCorners(c);
  return formatted(
      "<polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f\"/>", p[0].x,
      p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, p[4].x, p[4].y, p[5].x, p[5].y);
}

// A system gets a sheet when it passes the filter; with no filter, when it has a slot to show.
bool hasSheet(const Star& star, bool passes, const Filter& filter) {
  return passes && (filter.any() || reportedSlots(star) > 0);
}

const char kMapLegend[] =
    "<p class=\"note legend\">Each hex: its number, column then row; the star as a disc in the "
    "colour the sheets give it, larger for the hotter classes (from O, the largest, down to M), "
    "three small grey discs for a cluster, a dashed ring for a phenomenon; to its right the "
    "number of reported slots and under it the marks of the worlds in the system: "
    "<b>E</b> one in the ecosphere, <b>O</b> an oxygen atmosphere, <b>W</b> water, <b>L</b> "
    "life, <b>S</b> sentient beings; across the middle the name the catalogue gives the system, "
    "its first 24 characters when it is longer. Greyed hexes hold systems that fail the filters. "
    "A hex with a sheet links to it.</p>\n";

// The advance widths of Liberation Sans (and of Arial and Helvetica, whose metrics it shares) for
// the printable ASCII characters, in thousandths of an em: how wide a name will be drawn, known
// before the browser draws it, since the page has no script to measure with.
constexpr uint16_t kSansWidths[] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' to /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p to ~
};
static_assert(sizeof kSansWidths / sizeof kSansWidths[0] == 127 - 32, "one width a character");

// A character's width in ems: from the table for ASCII; a full em for the ideographs, kana,
// Hangul and emoji, which the fonts draw square; a little more than a Latin letter for the rest
// (accented letters, Cyrillic, Greek, Arabic, Hebrew...), so that a guess errs towards room.
double emWidth(std::string_view character) {
  // The first code point decides; the marks joined to it add no width.
  const char32_t c = firstCodePoint(character);
  if (c >= 32 && c < 127) return kSansWidths[c - 32] / 1000.0;
  if (c == 0x2026) return 1.0;  // the ellipsis that ends a cut name
  const bool square = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F000 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
  return square ? 1.0 : 0.62;
}

// A line of a name in a hex, and its width in units as the map's font will draw it.
struct NameLine {
  std::string text;
  double width = 0;
};

NameLine lineOf(const std::vector<std::string_view>& characters, std::size_t from, std::size_t to) {
  while (from < to && characters[from] == " ") ++from;
  while (to > from && characters[to - 1] == " ") --to;
  NameLine line;
  for (std::size_t i = from; i < to; ++i) {
    line.text += characters[i];
    line.width += emWidth(characters[i]) * kNameSize;
  }
  return line;
}

// How far the fuller of two lines overflows its room: 1 when it just fits.
double fullness(const NameLine& first, const NameLine& second) {
  return std::max(first.width / kNameRoom[0], second.width / kNameRoom[1]);
}

// A name as its hex shows it: whole up to 24 characters as a reader counts them, else the first 24
// and an ellipsis (inside the last line's isolate, so that it ends a right-to-left name on its
// left); on one line when it fits the first, else on two, parted between words where that does
// not squeeze a line much, else between any two characters. The whole name is in the hex's
// tooltip and the table.
std::vector<NameLine> nameLines(const std::string& name) {
  const std::string shown = cutToCharacters(name, kMostNameCharacters);
  const std::vector<std::string_view> all = characters(shown);
  const NameLine whole = lineOf(all, 0, all.size());
  if (whole.width <= kNameRoom[0] || all.size() < 2) return {whole};
  std::vector<NameLine> betweenWords, anywhere;
  double bestBetweenWords = 1e9, bestAnywhere = 1e9;
  for (std::size_t at = 1; at < all.size(); ++at) {
    const NameLine first = lineOf(all, 0, at), second = lineOf(all, at, all.size());
    if (first.text.empty() || second.text.empty()) continue;
    const double full = fullness(first, second);
    const bool wordBreak = all[at] == " " || all[at - 1] == "-";
    if (wordBreak && full < bestBetweenWords) {
      bestBetweenWords = full;
      betweenWords = {first, second};
    }
    if (full < bestAnywhere) {
      bestAnywhere = full;
      anywhere = {first, second};
    }
  }
  // Squeezed to two thirds, a line still reads better than a word parted in two.
  constexpr double kMostSqueeze = 1.5;
  if (!betweenWords.empty() && bestBetweenWords <= kMostSqueeze) return betweenWords;
  return anywhere;
}

// The name's <text>, one <tspan> a line, each line isolated. A line wider than its room is
// squeezed into it (textLength): the font keeps its size, the letters come closer.
std::string nameText(const std::string& name, Point c) {
  const std::vector<NameLine> lines = nameLines(name);
  std::string out = formatted("<text class=\"name\" font-size=\"%g\">", kNameSize);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += formatted("<tspan x=\"%.2f\" y=\"%.2f\"", c.x, c.y + kNameLineY[i]);
    if (lines[i].width > kNameRoom[i]) {
      out += formatted(" textLength=\"%.1f\" lengthAdjust=\"spacingAndGlyphs\"", kNameRoom[i]);
    }
    out += ">" + esc(isolatedText(lines[i].text)) + "</tspan>";
  }
  return out + "</text>";
}

// The notes of a labelled system that gets no sheet, under the sector's table.
std::string notesWithoutSheet(const std::string& hex, const Star& star, const SystemLabel& label) {
  if (!label.notes || label.notes->empty()) return "";
  return formatted("<div class=\"notes\" data-hex=\"%s\" data-key=\"%d\"><h3>Hex %s \u00b7 ",
                   hex.c_str(), star.key, hex.c_str()) +
         nameBefore(&label) + formatted("System %d</h3><p dir=\"auto\">", star.key) +
         esc(*label.notes) + "</p></div>\n";
}

// "80 systems", or with a filter "11 systems pass", "1 system passes".
std::string passing(uint64_t n, bool filtered) {
  if (!filtered) return counted(n, "system");
  return counted(n, "system") + (n == 1 ? " passes" : " pass");
}

}  // namespace

HtmlSectorPage::HtmlSectorPage(const Sector& sector, const Filter& filter, SectorSheets sheets)
    : sector_(sector), filter_(filter), sheets_(sheets) {}

void HtmlSectorPage::add(const Star& star, const SystemLabel* label) {
  const Hex hex = sector_.hexOf(star.key).value_or(Hex{});
  const std::string number = hexNumber(hex);
  const bool passes = filter_.matches(star);
  const bool sheet = sheets_ == SectorSheets::Included && hasSheet(star, passes, filter_);
  const Point c = hexCentre(hex);
  const int32_t slots = reportedSlots(star);

  hexes_ += formatted("<g class=\"hex%s\" data-hex=\"%s\" data-key=\"%d\" data-pass=\"%d\">",
                      passes ? "" : " fail", number.c_str(), star.key, passes ? 1 : 0);
  if (sheet) hexes_ += formatted("<a href=\"#key-%d\">", star.key);
  const std::string name = label != nullptr ? label->name : std::string();
  hexes_ += formatted("<title>hex %s, key %d: ", number.c_str(), star.key) +
            (name.empty() ? std::string() : esc(isolatedText(name)) + ", ") +
            esc(starSummary(star)) + "</title>";
  hexes_ += outline(c);
  hexes_ += formatted("<g class=\"content\"><text class=\"number\" x=\"%.2f\" y=\"%.2f\">%s</text>",
                      c.x, c.y + kNumberY, number.c_str());
  hexes_ += starMark(star, {c.x + kStarAt.x, c.y + kStarAt.y});
  hexes_ += formatted("<text class=\"slots\" x=\"%.2f\" y=\"%.2f\">%d</text>", c.x + kSlotsAt.x,
                      c.y + kSlotsAt.y, slots);
  const std::string marks = worldMarks(star);
  if (!marks.empty()) {
    hexes_ += formatted("<text class=\"marks\" x=\"%.2f\" y=\"%.2f\">%s</text>", c.x + kMarksAt.x,
                        c.y + kMarksAt.y, marks.c_str());
  }
  if (!name.empty()) hexes_ += nameText(name, c);
  hexes_ += "</g>";
  if (sheet) hexes_ += "</a>";
  hexes_ += "</g>\n";
  if (!sheet && label != nullptr) notes_ += notesWithoutSheet(number, star, *label);

  if (!passes) return;
  ++listed_;
  const std::string hexCell =
      sheet ? formatted("<a href=\"#key-%d\">%s</a>", star.key, number.c_str()) : number;
  rows_ += formatted("<tr data-hex=\"%s\" data-key=\"%d\"><td>%s</td><td class=\"n\">%d</td>",
                     number.c_str(), star.key, hexCell.c_str(), star.key);
  rows_ += starCells(star, filter_, label) + "</tr>\n";
  if (sheet) {
    sections_ += systemSection(star, {star.key}, false, label, "Hex " + number + " \u00b7 ");
  }
}

std::string HtmlSectorPage::page() const {
  const SectorSize& size = sector_.size();
  const std::string sizeText = sectorSizeText(size);
  std::string out = pageStart(formatted("Sector %s from key %d", sizeText.c_str(), sector_.first()),
                              "orvane-roll", "wide");
  out += "<div class=\"sector-map\">\n<h1>" +
         formatted("Sector %s from key %d", sizeText.c_str(), sector_.first()) + "</h1>\n";
  out += formatted(
             "<p><code>orvane-roll --sector %d --size %s</code>: hex CCRR holds key %d + "
             "(CC&minus;1)&times;%d + (RR&minus;1); ",
             sector_.first(), sizeText.c_str(), sector_.first(), size.rows) +
         esc(describeFilter(filter_)) + "; " + passing(listed_, filter_.any()) + ".</p>\n";
  const Point extent = mapExtent(size);
  const double mmPerUnit =
      std::min({kMapWidthMm / extent.x, kMapHeightMm / extent.y, kMostMmPerUnit});
  // The style sheet sizes the map from these: on paper in millimetres, on screen to the window.
  out += formatted(
      "<svg class=\"sector\" data-columns=\"%d\" data-rows=\"%d\" data-from=\"%d\" "
      "xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %.2f %.2f\" "
      "style=\"--print-width:%.2fmm;--print-height:%.2fmm;--least-width:%.0fpx;"
      "--most-width:%.0fpx;aspect-ratio:%.2f/%.2f\" role=\"img\" aria-label=\"sector map\">\n",
      size.columns, size.rows, sector_.first(), extent.x, extent.y, extent.x * mmPerUnit,
      extent.y * mmPerUnit, std::ceil(extent.x * kLeastNamePixels / kNameSize),
      extent.x * kMostPixelsPerUnit, extent.x, extent.y);
  out += hexes_;
  out += "</svg>\n";
  out += kMapLegend;
  out += "</div>\n";
  out += "<div class=\"summary\">\n";
  if (listed_ > 0) {
    out +=
        "<table class=\"summary\">\n<thead><tr><th>Hex</th><th class=\"n\">Key</th><th>Star</th>"
        "<th class=\"n\">Slots</th><th>Worlds</th></tr></thead>\n<tbody>\n" +
        rows_ + "</tbody>\n</table>\n";
  } else {
    out += "<p>No system in the sector passes the filters.</p>\n";
  }
  if (!notes_.empty()) {
    out += sheets_ == SectorSheets::Included
               ? "<h2>Notes of the systems without a sheet</h2>\n" + notes_
               : "<h2>Notes of the systems</h2>\n" + notes_;
  }
  out += "</div>\n" + sections_ + pageEnd();
  return out;
}

}  // namespace orvane
