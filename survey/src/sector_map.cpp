// The page of a sector: its map on a hex grid, the table of the hexes that pass and their sheets.
// The map is flat-topped hexes in columns, 0101 at the top left, every even column half a hex
// lower, sized in millimetres so that the map and its legend print on one A4 or Letter page
// whatever the size, from 1x1 to 99x99.
#include <algorithm>
#include <cmath>

#include "html_page.h"
#include "orbit_diagram.h"
#include "orvane/survey/html.h"
#include "page_text.h"
#include "system_sheet.h"

namespace orvane {

namespace {

using namespace html;

// The grid in SVG user units: a hex's circumradius, the spacing of columns and of rows.
constexpr double kSide = 40;
const double kRowStep = std::sqrt(3.0) * kSide;
constexpr double kColumnStep = 1.5 * kSide;
constexpr double kMargin = 4;

// The largest the map may print, under the page's heading and above its legend, on either paper
// (A4 less its margins is 186 x 273 mm, Letter 192 x 255 mm); and how large one unit may grow,
// so that a small sector is not drawn with hexes a hand wide.
constexpr double kMapWidthMm = 180;
constexpr double kMapHeightMm = 200;
constexpr double kMostMmPerUnit = 0.5;

struct Point {
  double x, y;
};

Point hexCentre(const Hex& hex) {
  const double shift = hex.column % 2 == 0 ? kRowStep / 2 : 0;
  return {kMargin + kSide + (hex.column - 1) * kColumnStep,
          kMargin + kRowStep / 2 + (hex.row - 1) * kRowStep + shift};
}

Point mapExtent(const SectorSize& size) {
  const double shift = size.columns > 1 ? kRowStep / 2 : 0;
  return {2 * kMargin + 2 * kSide + (size.columns - 1) * kColumnStep,
          2 * kMargin + size.rows * kRowStep + shift};
}

// The disc of a star by class: the hotter, the larger. Clusters and phenomena are drawn apart.
struct ClassDisc {
  char starClass;
  double radius;
};
constexpr ClassDisc kClassDiscs[] = {
    {'O', 12}, {'B', 11}, {'F', 9}, {'G', 8}, {'K', 7}, {'M', 6}, {'N', 4}, {'C', 4}, {'P', 9},
};

double discRadius(char starClass) {
  for (const ClassDisc& d : kClassDiscs) {
    if (d.starClass == starClass) return d.radius;
  }
  return 8;
}

// The star as the sheets colour it: a disc; a cluster as three small ones; without a colour,
// a dashed ring.
std::string starMark(const Star& star, Point at) {
  const std::optional<std::string> colour = starColour(star.colourIndex);
  const double r = discRadius(star.starClass);
  if (!colour) {
    return format(
        "<circle class=\"star\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"1\" stroke-dasharray=\"2 2\"/>",
        at.x, at.y, r);
  }
  if (star.starClass == 'C') {
    std::string out = "<g class=\"star\">";
    const Point offsets[] = {{-5, 3}, {5, 3}, {0, -5}};
    for (const Point& o : offsets) {
      out += format(
          "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\" stroke=\"#000\" "
          "stroke-width=\"0.6\"/>",
          at.x + o.x, at.y + o.y, r, colour->c_str());
    }
    return out + "</g>";
  }
  return format(
      "<circle class=\"star\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\" stroke=\"#000\" "
      "stroke-width=\"0.6\"/>",
      at.x, at.y, r, colour->c_str());
}

// The letters of the traits any reported slot has, in the orbit diagram's order.
std::string worldMarks(const Star& star) {
  uint32_t traits = 0;
  const int32_t slots = reportedSlots(star);
  for (int32_t i = 0; i < slots; ++i) traits |= traitsOf(star.planets[static_cast<std::size_t>(i)]);
  std::string letters;
  for (const TraitMark& t : kTraitMarks) {
    if ((traits & t.trait) != 0) letters += t.letter;
  }
  return letters;
}

std::string outline(Point c) {
  const double h = kRowStep / 2;
  return format("<polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f\"/>",
                c.x - kSide, c.y, c.x - kSide / 2, c.y - h, c.x + kSide / 2, c.y - h, c.x + kSide,
                c.y, c.x + kSide / 2, c.y + h, c.x - kSide / 2, c.y + h);
}

// A system gets a sheet when it passes the filter; with no filter, when it has a slot to show.
bool hasSheet(const Star& star, bool passes, const Filter& filter) {
  return passes && (filter.any() || reportedSlots(star) > 0);
}

const char kMapLegend[] =
    "<p class=\"note legend\">Each hex: its number, column then row; the star as a disc in the "
    "colour the sheets give it, larger for the hotter classes (from O, the largest, down to M), "
    "three small discs for a cluster, a dashed ring where there is no colour; to "
    "its right the number of reported slots; below, the marks of the worlds in the system: "
    "<b>E</b> one in the ecosphere, <b>O</b> an oxygen atmosphere, <b>W</b> water, <b>L</b> "
    "life, <b>S</b> sentient beings. Greyed hexes hold systems that fail the filters. A hex with "
    "a sheet links to it.</p>\n";

// A name as a hex has room for: its first 12 characters as a reader counts them, then an ellipsis
// in place of the rest. The ellipsis is inside the isolate, so that it ends a right-to-left name
// on its left. The whole name is in the hex's tooltip and the table.
std::string nameInHex(const std::string& name) {
  constexpr std::size_t kMostCharacters = 12;
  return isolatedText(cutToCharacters(name, kMostCharacters));
}

// The notes of a labelled system that gets no sheet, under the sector's table.
std::string notesWithoutSheet(const std::string& hex, const Star& star, const SystemLabel& label) {
  if (!label.notes || label.notes->empty()) return "";
  return format("<div class=\"notes\" data-hex=\"%s\" data-key=\"%d\"><h3>Hex %s \u00b7 ",
                hex.c_str(), star.key, hex.c_str()) +
         nameBefore(&label) + format("System %d</h3><p dir=\"auto\">", star.key) +
         esc(*label.notes) + "</p></div>\n";
}

// "80 systems", or with a filter "11 systems pass", "1 system passes".
std::string passing(uint64_t n, bool filtered) {
  if (!filtered) return counted(n, "system");
  return counted(n, "system") + (n == 1 ? " passes" : " pass");
}

}  // namespace

HtmlSectorPage::HtmlSectorPage(const Sector& sector, const Filter& filter)
    : sector_(sector), filter_(filter) {}

void HtmlSectorPage::add(const Star& star, const SystemLabel* label) {
  const Hex hex = sector_.hexOf(star.key).value_or(Hex{});
  const std::string number = hexNumber(hex);
  const bool passes = filter_.matches(star);
  const bool sheet = hasSheet(star, passes, filter_);
  const Point c = hexCentre(hex);
  const int32_t slots = reportedSlots(star);

  hexes_ += format("<g class=\"hex%s\" data-hex=\"%s\" data-key=\"%d\" data-pass=\"%d\">",
                   passes ? "" : " fail", number.c_str(), star.key, passes ? 1 : 0);
  if (sheet) hexes_ += format("<a href=\"#key-%d\">", star.key);
  const std::string name = label != nullptr ? label->name : std::string();
  hexes_ += format("<title>hex %s, key %d: ", number.c_str(), star.key) +
            (name.empty() ? std::string() : esc(isolatedText(name)) + ", ") +
            format("class %c, type %d, ", star.starClass, star.stellarType) +
            esc(star.description) + ", " + counted(static_cast<uint64_t>(slots), "slot") +
            "</title>";
  hexes_ += outline(c);
  hexes_ += format("<g class=\"content\"><text class=\"number\" x=\"%.2f\" y=\"%.2f\">%s</text>",
                   c.x, c.y - 22, number.c_str());
  hexes_ += starMark(star, {c.x - 3, c.y - 3});
  hexes_ +=
      format("<text class=\"slots\" x=\"%.2f\" y=\"%.2f\">%d</text>", c.x + 18, c.y + 1, slots);
  const std::string marks = worldMarks(star);
  if (!marks.empty()) {
    hexes_ += format("<text class=\"marks\" x=\"%.2f\" y=\"%.2f\">%s</text>", c.x, c.y + 19,
                     marks.c_str());
  }
  if (!name.empty()) {
    hexes_ += format("<text class=\"name\" x=\"%.2f\" y=\"%.2f\">", c.x, c.y + 27) +
              esc(nameInHex(name)) + "</text>";
  }
  hexes_ += "</g>";
  if (sheet) hexes_ += "</a>";
  hexes_ += "</g>\n";
  if (!sheet && label != nullptr) notes_ += notesWithoutSheet(number, star, *label);

  if (!passes) return;
  ++listed_;
  const std::string hexCell =
      sheet ? format("<a href=\"#key-%d\">%s</a>", star.key, number.c_str()) : number;
  rows_ += format("<tr data-hex=\"%s\" data-key=\"%d\"><td>%s</td><td class=\"n\">%d</td>",
                  number.c_str(), star.key, hexCell.c_str(), star.key);
  rows_ += starCells(star, filter_, label) + "</tr>\n";
  if (sheet) {
    sections_ += systemSection(star, {star.key}, false, label, "Hex " + number + " \u00b7 ");
  }
}

std::string HtmlSectorPage::page() const {
  const SectorSize& size = sector_.size();
  const std::string sizeText = sectorSizeText(size);
  std::string out = pageStart(format("Sector %s from key %d", sizeText.c_str(), sector_.first()));
  out += "<div class=\"sector-map\">\n<h1>" +
         format("Sector %s from key %d", sizeText.c_str(), sector_.first()) + "</h1>\n";
  out += format(
             "<p><code>orvane-roll --sector %d --size %s</code>: hex CCRR holds key %d + "
             "(CC&minus;1)&times;%d + (RR&minus;1); ",
             sector_.first(), sizeText.c_str(), sector_.first(), size.rows) +
         esc(describeFilter(filter_)) + "; " + passing(listed_, filter_.any()) + ".</p>\n";
  const Point extent = mapExtent(size);
  const double mmPerUnit =
      std::min({kMapWidthMm / extent.x, kMapHeightMm / extent.y, kMostMmPerUnit});
  out += format(
      "<svg class=\"sector\" data-columns=\"%d\" data-rows=\"%d\" data-from=\"%d\" "
      "xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %.2f %.2f\" "
      "style=\"width:%.2fmm;height:%.2fmm\" role=\"img\" aria-label=\"sector map\">\n",
      size.columns, size.rows, sector_.first(), extent.x, extent.y, extent.x * mmPerUnit,
      extent.y * mmPerUnit);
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
    out += "<h2>Notes of the systems without a sheet</h2>\n" + notes_;
  }
  out += "</div>\n" + sections_ + pageEnd();
  return out;
}

}  // namespace orvane
