// The pages of orvane-roll -f html: a system sheet, a search page and a census page. Layout is
// sized so that a sheet of the largest system (12 slots) prints on one A4 or Letter page; the
// orbit diagram and the census charts are SVG in user units, scaled to the page width by CSS.
// Everything drawn is black, greys and one light tint, so that a black and white print reads.
#include "orvane/survey/html.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include "orvane/generation/report.h"
#include "orvane/generation/star_colour.h"
#include "orvane/survey/export.h"

namespace orvane {

namespace {

// The attribute lets the compiler check each call's arguments against its pattern, as it does for
// printf.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed 512-byte buffer; vsnprintf returns the length the whole text would need, so
// a result longer than 511 characters is cut to the 511 that fit before the terminator, and a
// negative return (an encoding error) gives an empty string.
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  const int length = std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  if (length < 0) return std::string();
  return std::string(text,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
}

// A string_view goes to htmlEscape unchanged; a string literal picks the const char* overload
// below instead.
std::string esc(std::string_view text) { return htmlEscape(text); }

// "1 system", "2 systems".
std::string counted(uint64_t n, const char* noun) {
  // Only a count of exactly one drops the "s": 0 gives "0 systems", 1 gives "1 system".
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}
// A null pointer prints as "?" instead of being escaped.
std::string esc(const char* text) { return htmlEscape(text ? text : "?"); }

// A figure as the report prints it (printf's %f and friends), without the trailing zeros that
// only the fixed format adds: "0.130000" reads "0.13".
std::string figure(const char* pattern, double value) {
  // Zeros are trimmed only when the text has a decimal point and no exponent, so "100" and "1e+06"
  // keep theirs. "%f" of 2.5 gives "2.500000", trimmed to "2.5"; 3.0 gives "3.000000", then "3.",
  // then "3"; "-0.000000" trims to "-0", which becomes "0".
  std::string text = format(pattern, value);
  if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// Mantissa times ten to the exponent: 6.25 and 5 give 625000, the diagram's largest.
double circumference(const Planet& p) {
  return p.circumferenceMantissa * std::pow(10.0, p.circumferenceExponent);
}

// The names of data-type, by SatelliteType code; anything else is "other".
const char* typeName(int32_t type) {
  // First match in kTypeNames wins; a code absent from it falls through to "other".
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return "other";
}

// The star's swatch and disc: the colour the viewer draws the star in, as sRGB hex.
std::optional<std::string> starColour(int32_t index) {
  // Each channel, from 0 to 1, becomes a byte rounded to nearest (0.5 gives 127.5 + 0.5, so 128).
  // Eight characters hold '#', six hex digits and the terminator. No colour for the index gives
  // nullopt, which callers draw as a hatched swatch or disc.
  const std::optional<StarRgb> rgb = starRgb(index);
  if (!rgb) return std::nullopt;
  const auto byte = [](float channel) { return static_cast<int>(channel * 255.0f + 0.5f); };
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(rgb->r), byte(rgb->g), byte(rgb->b));
  return std::string(hex);
}

// Only 'P' and 'C' get their own nouns; every other class letter reads "star".
const char* classNoun(char starClass) {
  if (starClass == 'P') return "phenomenon";
  if (starClass == 'C') return "cluster";
  return "star";
}

// The ".system + .system, .summary + .system" rule puts every system after the first, and the
// first after a search summary, on a new printed page.
constexpr const char kCss[] = R"(
@page { margin: 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font: 10pt/1.3 "Liberation Sans", Arial, Helvetica, sans-serif; color: #000;
  background: #fff; max-width: 186mm; margin: 6mm auto; padding: 0 3mm; }
@media print { body { max-width: none; margin: 0; padding: 0; } }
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
)";

// ORVANE_VERSION is pasted into the string literal at compile time, so it must expand to a string
// literal. The title is escaped; the CSS is inserted raw.
std::string pageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"orvane-roll " ORVANE_VERSION "\">\n<title>" +
         esc(title) + "</title>\n<style>" + kCss + "</style>\n</head>\n<body>\n";
}

// Closes the body and html that pageStart opens; every page is pageStart, then content, then
// pageEnd.
std::string pageEnd() {
  return "<footer>Made by orvane-roll " ORVANE_VERSION
         ". Every figure is the one the program's report and JSON export give.</footer>\n"
         "</body>\n</html>\n";
}

// --- The orbit diagram ------------------------------------------------------------------------

// User units of the diagram's viewBox; the page scales it to its width.
constexpr double kWidth = 1000;
constexpr double kHeight = 270;
constexpr double kAxisLeft = 90;    // x of the axis' low end (the star sits left of it)
constexpr double kAxisRight = 975;  // x of its high end
constexpr double kBodyY = 130;      // centre line of the bodies
constexpr double kAxisY = 222;      // the AU axis
constexpr double kBandTop = 18;     // the ecosphere band's extent
constexpr double kBandBottom = 206;
constexpr double kMaxDisc = 24;      // disc radius of the largest gas giant
constexpr double kMinDisc = 3.5;     // no rock smaller than this, so that it stays visible
constexpr double kLargest = 625000;  // the largest circumference the tables give

// Discs grow with the cube root of the circumference: a gas giant is clearly larger than a rock
// planet, while a rock of a hundredth of its size still shows.
double discRadius(double circ) {
  // A zero, negative or NaN circumference fails the test and gets the smallest disc. With the cube
  // root, 625000 gives 24, a hundredth of it (6250) gives about 5.2, and 62.5 would give about
  // 1.1, so it is raised to 3.5.
  if (!(circ > 0)) return kMinDisc;
  return std::clamp(kMaxDisc * std::cbrt(circ / kLargest), kMinDisc, kMaxDisc);
}

struct AuAxis {
  double lo = 0.1, hi = 10;  // AU at kAxisLeft and kAxisRight
  double x(double au) const {
    const double t = (std::log10(au) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    return kAxisLeft + t * (kAxisRight - kAxisLeft);
  }
};

// A margin of a quarter on either side of the bodies, and at least one decade in all, so that
// there are always labelled ticks.
AuAxis axisFor(double minAu, double maxAu) {
  AuAxis axis;
  // Pads each end by a tenth of a decade, then widens both ends evenly to a full decade if the
  // span is shorter. Bodies all at 1 AU: lo -0.1 and hi 0.1 span 0.2, so each grows by 0.4, giving
  // about 0.316 to 3.16 AU. Both inputs must be positive.
  double lo = std::log10(minAu) - 0.1, hi = std::log10(maxAu) + 0.1;
  if (hi - lo < 1) {
    const double grow = (1 - (hi - lo)) / 2;
    lo -= grow;
    hi += grow;
  }
  axis.lo = std::pow(10.0, lo);
  axis.hi = std::pow(10.0, hi);
  return axis;
}

// %.6g keeps six significant figures; figure trims any trailing zeros after a point, so 0.2 reads
// "0.2".
std::string tickLabel(double au) { return figure("%.6g", au); }

std::string axisSvg(const AuAxis& axis) {
  std::string out = format(
      "<g class=\"axis\"><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#000\" "
      "stroke-width=\"1.2\"/>\n",
      kAxisLeft, kAxisY, kAxisRight, kAxisY);
  // Ticks fall at 1 to 9 times each power of ten that lies inside the axis. Powers of ten are
  // always labelled, and 2 and 5 are too when the axis spans three decades or fewer. Labelled
  // ticks are longer and heavier. For 0.316 to 3.16 AU: decades 1, first -1, last 1; ticks at 0.4
  // to 0.9, 1, 2 and 3; labels at 0.5, 1 and 2.
  const double decades = std::log10(axis.hi) - std::log10(axis.lo);
  const int first = static_cast<int>(std::floor(std::log10(axis.lo)));
  const int last = static_cast<int>(std::ceil(std::log10(axis.hi)));
  for (int decade = first; decade <= last; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const double au = m * std::pow(10.0, decade);
      if (au < axis.lo || au > axis.hi) continue;
      const double x = axis.x(au);
      const bool labelled = m == 1 || (decades <= 3 && (m == 2 || m == 5));
      out += format(
          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#000\" "
          "stroke-width=\"%s\"/>",
          x, kAxisY, x, kAxisY + (labelled ? 7.0 : 4.0), labelled ? "1.2" : "0.6");
      if (labelled) {
        out += format(
            "<text class=\"tick\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" "
            "font-size=\"13\">%s</text>",
            x, kAxisY + 21, tickLabel(au).c_str());
      }
      out += "\n";
    }
  }
  out += format(
      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"13\" font-style=\"italic\">"
      "orbital radius, AU (log scale)</text></g>\n",
      kAxisRight, kAxisY + 40);
  return out;
}

// The small letters above a body: the traits a reader looks for first.
struct TraitMark {
  uint32_t trait;
  const char* name;
  const char* letter;
};
// Marks stack upward over a body in this order, so "E" always sits nearest the shape.
constexpr TraitMark kTraitMarks[] = {
    {kEcosphere, "ecosphere", "E"}, {kOxygen, "oxygen", "O"},     {kWater, "water", "W"},
    {kLife, "life", "L"},           {kSentient, "sentient", "S"},
};

// One group per slot: a hover title, a dashed line down to the axis, the shape, any trait badges
// and the slot number. The data attributes carry the slot, radius, type, x and ecosphere flag for
// reading the SVG by machine.
std::string bodySvg(const Planet& p, int slot, double x) {
  const char* type = typeName(p.satelliteType);
  const double circ = circumference(p);
  std::string out = format(
      "<g class=\"body\" data-slot=\"%d\" data-au=\"%s\" data-type=\"%s\" data-x=\"%.3f\" "
      "data-ecosphere=\"%s\">",
      slot, exactNumber(p.orbitalRadius).c_str(), type, x, p.inEcosphere == 1 ? "true" : "false");
  out += format("<title>#%d %s at %s AU</title>", slot,
                esc(satelliteTypeText(p.satelliteType)).c_str(),
                figure("%f", p.orbitalRadius).c_str());
  // A faint line down to the axis, to read the radius off.
  out += format(
      "<line x1=\"%.3f\" y1=\"%.1f\" x2=\"%.3f\" y2=\"%.1f\" stroke=\"#888\" stroke-width=\"0.7\" "
      "stroke-dasharray=\"2 3\"/>",
      x, kBodyY, x, kAxisY);
  // Tracks the top edge of the drawn shape so that the badges start just above it whatever the
  // shape.
  double top = kBodyY;  // where the trait letters start stacking
  // Only rock planets and gas giants are sized by circumference; other types get fixed shapes.
  if (p.satelliteType == RockPlanet || p.satelliteType == GasGiant) {
    const double r = discRadius(circ);
    const bool gas = p.satelliteType == GasGiant;
    // Gas giants banded grey, rocks dark: the two stay apart in black and white.
    out += format(
        "<circle class=\"shape\" cx=\"%.3f\" cy=\"%.1f\" r=\"%.2f\" fill=\"%s\" stroke=\"#000\" "
        "stroke-width=\"1\"/>",
        x, kBodyY, r, gas ? "url(#gas)" : "#555");
    top = kBodyY - r;
  } else if (p.satelliteType == AsteroidField) {
    // A fixed scatter, symmetric about the orbit, so that its centre is the body's x.
    constexpr double kDots[][2] = {{0, 0},   {-7, -4}, {7, 4},    {-4, 8}, {4, -8},
                                   {-11, 3}, {11, -3}, {-2, -12}, {2, 12}};
    // The dots reach 12 units above and below the orbit line, hence the top set below.
    out += "<g class=\"shape\">";
    for (const auto& d : kDots) {
      out += format("<circle cx=\"%.3f\" cy=\"%.1f\" r=\"1.8\" fill=\"#000\"/>", x + d[0],
                    kBodyY + d[1]);
    }
    out += "</g>";
    top = kBodyY - 12;
  } else {
    // Every other type code gets a dashed ring of radius 8.
    out += format(
        "<circle class=\"shape\" cx=\"%.3f\" cy=\"%.1f\" r=\"8\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"1.2\" stroke-dasharray=\"3 2.5\"/>",
        x, kBodyY);
    top = kBodyY - 8;
  }
  // Badges are 16 units tall and 18 apart, the first ending 5 units above the shape. A rock of
  // radius 10 has its top at 120, so its first badge spans 99 to 115 and the next starts at 81.
  // The ecosphere badge is inverted, white on black.
  const uint32_t traits = traitsOf(p);
  double y = top - 5;
  for (const TraitMark& t : kTraitMarks) {
    if ((traits & t.trait) == 0) continue;
    const bool eco = t.trait == kEcosphere;
    out += format(
        "<g class=\"trait\" data-trait=\"%s\"><rect x=\"%.3f\" y=\"%.1f\" width=\"16\" "
        "height=\"16\" rx=\"2\" fill=\"%s\" stroke=\"#000\" stroke-width=\"0.8\"/>"
        "<text x=\"%.3f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"13\" "
        "font-weight=\"bold\" fill=\"%s\">%s</text></g>",
        t.name, x - 8, y - 16, eco ? "#000" : "#fff", x, y - 3.5, eco ? "#fff" : "#000", t.letter);
    y -= 18;
  }
  // The number sits 44 units below the body line, at 174, between the shapes and the axis at 222.
  out += format(
      "<text class=\"number\" x=\"%.3f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"14\" "
      "font-weight=\"bold\">%d</text>",
      x, kBodyY + 44, slot);
  out += "</g>\n";
  return out;
}

// Centred left of the viewBox at x = -40 with radius 95, so only a slice reaching x = 55 shows,
// short of the axis start at 90. Phenomena and clusters always get the hatched pattern, even if
// their colour index has a colour.
std::string starSvg(const Star& star) {
  std::optional<std::string> colour = starColour(star.colourIndex);
  if (star.starClass == 'P' || star.starClass == 'C') colour.reset();
  return format(
      "<circle class=\"star\" cx=\"-40\" cy=\"%.1f\" r=\"95\" fill=\"%s\" stroke=\"#000\" "
      "stroke-width=\"1.2\"/>\n",
      kBodyY, colour ? colour->c_str() : "url(#unknown)");
}

// The three pattern ids here are exactly those keyedIds renames; a pattern added here needs its id
// added there too.
constexpr const char kSvgDefs[] =
    "<defs>"
    "<pattern id=\"gas\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
    "<rect width=\"6\" height=\"6\" fill=\"#ddd\"/><rect width=\"6\" height=\"2.2\" "
    "fill=\"#888\"/></pattern>"
    "<pattern id=\"band\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" "
    "patternTransform=\"rotate(45)\"><rect width=\"8\" height=\"8\" fill=\"#e4f0dc\"/>"
    "<rect width=\"1.2\" height=\"8\" fill=\"#b5c9a8\"/></pattern>"
    "<pattern id=\"unknown\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" "
    "patternTransform=\"rotate(45)\"><rect width=\"8\" height=\"8\" fill=\"#fff\"/>"
    "<rect width=\"2\" height=\"8\" fill=\"#aaa\"/></pattern>"
    "</defs>\n";

// A search page holds many diagrams in one document, so the patterns' ids carry the key: ids
// must be unique in a page.
std::string keyedIds(std::string svg, int32_t key) {
  // Rewrites both each declaration id="gas" and each reference url(#gas) by inserting "-key"
  // before the closing character, giving id="gas-42" and url(#gas-42) for key 42. The search
  // resumes past the inserted text, and an already keyed id no longer matches because the suffix
  // separates the name from its closing quote or parenthesis.
  for (const char* id : {"gas", "band", "unknown"}) {
    const std::string suffix = "-" + std::to_string(key);
    for (const std::string& use :
         {std::string("id=\"") + id + "\"", std::string("url(#") + id + ")"}) {
      const std::string keyed = use.substr(0, use.size() - 1) + suffix + use.back();
      for (std::size_t at = svg.find(use); at != std::string::npos;
           at = svg.find(use, at + keyed.size())) {
        svg.replace(at, use.size(), keyed);
      }
    }
  }
  return svg;
}

// Draw order is defs, star, ecosphere band, axis, then bodies, so bodies and ticks paint over the
// band.
std::string orbitsSvg(const Star& star) {
  const int32_t slots = reportedSlots(star);
  const std::string open = format(
      "<svg class=\"orbits\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" height=\"%.0f\" "
      "xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"orbit diagram\">\n",
      kWidth, kHeight, kWidth, kHeight);
  std::string out = open + kSvgDefs + starSvg(star);
  // Even without slots an empty ecosphere group is written, so each diagram has exactly one
  // ecosphere group with a data-bodies count.
  if (slots == 0) {
    std::string why = std::string("This ") + classNoun(star.starClass) + " has no orbits.";
    // A star with natural satellites but no reported slot gets a message that names the satellite
    // count.
    if (star.naturalSatellites > 0) {
      why = format("No orbit slots are reported (%d natural satellites, none habitable).",
                   star.naturalSatellites);
    }
    out += "<g class=\"ecosphere\" data-bodies=\"0\"></g>\n";
    out += format(
        "<text class=\"no-orbits\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"22\">"
        "%s</text>\n</svg>\n",
        (kAxisLeft + kAxisRight) / 2, kBodyY + 8, esc(why).c_str());
    return out;
  }
  // Only positive radii set the range; zero, negative or NaN radii are skipped.
  double minAu = 0, maxAu = 0;
  bool any = false;
  for (int32_t i = 0; i < slots; ++i) {
    const double au = star.planets[static_cast<std::size_t>(i)].orbitalRadius;
    if (!(au > 0)) continue;
    minAu = any ? std::min(minAu, au) : au;
    maxAu = any ? std::max(maxAu, au) : au;
    any = true;
  }
  // With no positive radius at all the axis is centred on 1 AU.
  if (!any) minAu = maxAu = 1;
  const AuAxis axis = axisFor(minAu, maxAu);
  std::vector<double> xs;
  for (int32_t i = 0; i < slots; ++i) {
    const double au = star.planets[static_cast<std::size_t>(i)].orbitalRadius;
    // A body without a positive radius is drawn at the axis' left end.
    xs.push_back(au > 0 ? axis.x(au) : kAxisLeft);
  }

  // The band runs from the innermost to the outermost body marked in the ecosphere, with a
  // margin that stops short of halfway to the next body, so that no unmarked neighbour seems in.
  int inner = -1, outer = -1;
  for (int32_t i = 0; i < slots; ++i) {
    if (star.planets[static_cast<std::size_t>(i)].inEcosphere != 1) continue;
    if (inner < 0) inner = i;
    outer = i;
  }
  if (inner < 0) {
    out += "<g class=\"ecosphere\" data-bodies=\"0\"></g>\n";
  } else {
    constexpr double kMargin = 26;
    double x0 = xs[static_cast<std::size_t>(inner)] - kMargin;
    double x1 = xs[static_cast<std::size_t>(outer)] + kMargin;
    // The limit lies 45 percent of the way from the innermost marked body toward its inner
    // neighbour. With the body at x = 500 and the neighbour at 460: 500 - 26 = 474, the limit is
    // 275 + 207 = 482, so x0 becomes 482.
    if (inner > 0)
      x0 = std::max(x0, (xs[static_cast<std::size_t>(inner)] * 0.55 +
                         xs[static_cast<std::size_t>(inner - 1)] * 0.45));
    // Same rule on the outer side, toward the next body out, when there is one.
    if (outer + 1 < slots) {
      x1 = std::min(x1, xs[static_cast<std::size_t>(outer)] * 0.55 +
                            xs[static_cast<std::size_t>(outer + 1)] * 0.45);
    }
    // Counts only the marked bodies between the two ends; unmarked bodies inside the band are not
    // counted, as the legend warns.
    int marked = 0;
    for (int32_t i = inner; i <= outer; ++i) {
      marked += star.planets[static_cast<std::size_t>(i)].inEcosphere == 1 ? 1 : 0;
    }
    // The "ecosphere" label is centred on the band, 4 units above its top.
    out += format(
        "<g class=\"ecosphere\" data-bodies=\"%d\" data-x0=\"%.3f\" data-x1=\"%.3f\">"
        "<rect class=\"band\" x=\"%.3f\" y=\"%.1f\" width=\"%.3f\" height=\"%.1f\" "
        "fill=\"url(#band)\" stroke=\"#6f8a5f\" stroke-width=\"0.8\"/>"
        "<text x=\"%.3f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"12\" "
        "font-style=\"italic\">ecosphere</text></g>\n",
        marked, x0, x1, x0, kBandTop, x1 - x0, kBandBottom - kBandTop, (x0 + x1) / 2, kBandTop - 4);
  }
  out += axisSvg(axis);
  for (int32_t i = 0; i < slots; ++i) {
    out +=
        bodySvg(star.planets[static_cast<std::size_t>(i)], i + 1, xs[static_cast<std::size_t>(i)]);
  }
  out += "</svg>\n";
  return out;
}

// --- The sheet ----------------------------------------------------------------------------------

std::string commandLine(const Star& star, const std::vector<int32_t>& keys) {
  // With zero or one key the command names that key, or the star's own key when the list is empty;
  // with several it lists them all, in order, for one run.
  if (keys.size() <= 1) {
    const int32_t key = keys.empty() ? star.key : keys.front();
    return format(
        "<code>orvane-roll %d</code> prints its report; <code>orvane --key %d</code> "
        "shows it.",
        key, key);
  }
  std::string list;
  for (int32_t key : keys) list += format(" %d", key);
  return "<code>orvane-roll" + list +
         "</code> rolls it again: each key regenerates the same star in turn.";
}

// A swatch, filled with the star's colour or hatched when it has none, beside a grid of figures.
// The gravity well is also shown at 150 million km per AU: 0.5 AU reads "0.5 AU, 75 million km".
std::string starFigures(const Star& s) {
  const std::optional<std::string> colour = starColour(s.colourIndex);
  std::string out = "<div class=\"star\">";
  if (colour) {
    out += format("<div class=\"swatch\" style=\"background:%s\" title=\"colour index %d\"></div>",
                  colour->c_str(), s.colourIndex);
  } else {
    out += "<div class=\"swatch none\" title=\"no colour\"></div>";
  }
  struct Item {
    const char* name;
    std::string value;
  };
  const Item items[] = {
      {"Class", std::string(1, s.starClass)},
      {"Stellar type", std::to_string(s.stellarType)},
      {"Brightness", std::to_string(s.brightness)},
      {"Description", s.description},
      {"Colour index", std::to_string(s.colourIndex)},
      {"Brightness vs Sol", figure("%f", s.brightnessVsSol)},
      {"Radius vs Sol", figure("%.4f", s.radiusVsSol)},
      {"Mass vs Sol", figure("%f", s.massVsSol)},
      {"Gravity well", figure("%.3f", s.gravityWell) + " AU, " +
                           figure("%.0f", s.gravityWell * 150) + " million km"},
      {"Natural satellites", std::to_string(s.naturalSatellites)},
      {"Habitable satellites", std::to_string(s.naturalSatellitesHabitable)},
      {"Planets in ecosphere", std::to_string(s.planetsInEcosphere)},
  };
  out += "<dl class=\"figures\">";
  for (const Item& item : items) {
    // Both names and values are escaped here, so the description may hold any characters.
    out += "<dt>" + esc(item.name) + "</dt><dd>" + esc(item.value) + "</dd>";
  }
  out += "</dl></div>\n";
  return out;
}

// No slots give an empty string, so the section has no table at all. Rows of ecosphere bodies
// carry class "eco" for the CSS tint, and data-slot numbers start at 1.
std::string slotsTable(const Star& star) {
  const int32_t slots = reportedSlots(star);
  if (slots == 0) return "";
  std::string out =
      "<table class=\"slots\">\n"
      // Fixed widths: the figures take what they need, the texts the rest, so that twelve
      // slots of the longest texts still fit a page at three lines a slot.
      "<colgroup><col style=\"width:3%\"><col style=\"width:10%\"><col style=\"width:9.5%\">"
      "<col style=\"width:7%\"><col style=\"width:8%\"><col style=\"width:4.5%\">"
      "<col style=\"width:4.5%\"><col style=\"width:5%\"><col style=\"width:5%\"><col>"
      "</colgroup>\n"
      "<thead><tr><th class=\"n\">#</th><th>Type</th><th class=\"n\">Orbit AU</th>"
      "<th class=\"n\">Speed orbit / spin</th><th class=\"n\">Circum&shy;ference</th>"
      "<th class=\"n\">Den&shy;sity</th><th class=\"n\">Grav&shy;ity</th>"
      "<th class=\"n\">Escape km/s</th><th>Eco&shy;sphere</th>"
      "<th>Atmosphere &middot; water &middot; climate &middot; life</th></tr></thead>\n"
      "<tbody>\n";
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    const bool eco = p.inEcosphere == 1;
    out += format("<tr data-slot=\"%d\"%s>", i + 1, eco ? " class=\"eco\"" : "");
    out += format("<td class=\"n\">%d</td>", i + 1);
    out += "<td>" + esc(satelliteTypeText(p.satelliteType)) + "</td>";
    out += "<td class=\"n\">" + figure("%f", p.orbitalRadius) + "</td>";
    out += "<td class=\"n\">" + figure("%f", p.orbitalSpeed) + " / " +
           figure("%f", p.rotationalSpeed) + "</td>";
    // The circumference is shown as its mantissa times a power of ten, not multiplied out.
    out += "<td class=\"n\">" + figure("%.2f", p.circumferenceMantissa) +
           format(" &times; 10<sup>%d</sup>", p.circumferenceExponent) + "</td>";
    out += "<td class=\"n\">" + figure("%.2f", p.density) + "</td>";
    out += "<td class=\"n\">" + figure("%.2f", p.baseGravity) + "</td>";
    // Escape speed is baseGravity times 11, so a gravity of 1.00 reads 11.
    out += "<td class=\"n\">" + figure("%f", p.baseGravity * 11.0) + "</td>";
    out += std::string("<td>") + (eco ? "yes" : "") + "</td>";
    out += "<td>" + esc(atmosphereText(p.atmosphere)) + " &middot; " + esc(waterText(p.water)) +
           " &middot; " + esc(climateText(p.climate)) + " &middot; " + esc(lifeText(p.life)) +
           "</td>";
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  return out;
}

// Appended only when the diagram has slots; a diagram without orbits carries its own message
// instead.
constexpr const char kLegend[] =
    "<figcaption>Bodies at their orbital radius, numbered as <code>--select</code> and End "
    "number them (the report's planet number is one less). Discs: rock planets dark, gas giants "
    "striped, sized by circumference; dots: an asteroid field; dashed ring: an empty orbit. "
    "Letters: <b>E</b> in the ecosphere, <b>O</b> oxygen atmosphere, <b>W</b> water, "
    "<b>L</b> life, <b>S</b> sentient beings. The shaded band spans the bodies the report places "
    "in the stellar ecosphere; only those marked E are in it.</figcaption>\n";

// sheet picks h1 for a page of its own and h2 within a search page. The section id "key-N" is what
// the search summary links to, and each section's pattern ids carry its key. A description of "?"
// is left out of the heading.
std::string systemSection(const Star& star, const std::vector<int32_t>& keys, bool sheet) {
  std::string out =
      format("<section class=\"system\" data-key=\"%d\" id=\"key-%d\">\n", star.key, star.key);
  const char* heading = sheet ? "h1" : "h2";
  out += format("<%s>System %d: ", heading, star.key) +
         esc(format("class %c %s", star.starClass, classNoun(star.starClass))) +
         (star.description == "?" ? std::string() : ", " + esc(star.description)) +
         format("</%s>\n", heading);
  out += "<p class=\"cmd\">" + commandLine(star, keys) + "</p>\n";
  out += starFigures(star);
  out += "<figure>\n" + keyedIds(orbitsSvg(star), star.key);
  if (reportedSlots(star) > 0) out += kLegend;
  out += "</figure>\n";
  out += slotsTable(star);
  out += "</section>\n";
  return out;
}

// The worlds the summary names: those passing the world conditions, or without any, the slots
// with a trait worth a look.
std::string worldsCell(const Star& star, const Filter& filter) {
  // With world conditions, a slot is listed when it passes isWorld; without them, when it has any
  // trait. Entries are joined by "; ".
  std::string out;
  const int32_t slots = reportedSlots(star);
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    const uint32_t traits = traitsOf(p);
    if (filter.countWorlds ? !filter.isWorld(p) : traits == 0) continue;
    if (!out.empty()) out += "; ";
    out += format("#%d ", i + 1) + esc(satelliteTypeText(p.satelliteType));
    out += traitList(traits);
  }
  return out;
}

}  // namespace

// Escapes the five characters that could end element content or a quoted attribute value. It works
// byte by byte, so UTF-8 bytes, which never equal these five, pass through unchanged.
std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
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
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A single system as a whole page, with an h1 heading.
std::string htmlSheet(const Star& star, const std::vector<int32_t>& keys) {
  return pageStart(format("System %d", star.key)) + systemSection(star, keys, true) + pageEnd();
}

// Range and filter are kept only to describe the search at the top of the page.
HtmlFindPage::HtmlFindPage(const KeyRange& range, const Filter& filter)
    : range_(range), filter_(filter) {}

// Each call appends one summary row and one full section; the row's link targets the section's
// "key-N" id.
void HtmlFindPage::add(const Star& star) {
  ++systems_;
  const int32_t slots = reportedSlots(star);
  rows_ += format("<tr data-key=\"%d\"><td class=\"n\"><a href=\"#key-%d\">%d</a></td>", star.key,
                  star.key, star.key);
  rows_ += "<td>" + esc(format("class %c, type %d, ", star.starClass, star.stellarType)) +
           esc(star.description) + "</td>";
  rows_ += format("<td class=\"n\">%d</td>", slots);
  rows_ += "<td>" + worldsCell(star, filter_) + "</td></tr>\n";
  // A one-key list makes the command name just this star's key.
  sections_ += systemSection(star, {star.key}, false);
}

// Can be called at any time and repeatedly; it reads only what add has gathered. The summary table
// is left out when no system was added, and the sections follow the summary, each on a new printed
// page.
std::string HtmlFindPage::page() const {
  std::string out = pageStart("Systems found");
  out += "<div class=\"summary\">\n<h1>" +
         format("%llu system%s found", static_cast<unsigned long long>(systems_),
                systems_ == 1 ? "" : "s") +
         "</h1>\n";
  out += "<p>Search over " + esc(describeRange(range_)) + "; " + esc(describeFilter(filter_)) +
         ".</p>\n";
  if (systems_ > 0) {
    out +=
        "<table class=\"summary\">\n<thead><tr><th class=\"n\">Key</th><th>Star</th>"
        "<th class=\"n\">Slots</th><th>Worlds</th></tr></thead>\n<tbody>\n" +
        rows_ + "</tbody>\n</table>\n";
  }
  out += "</div>\n" + sections_ + pageEnd();
  return out;
}

// --- The census ---------------------------------------------------------------------------------

namespace {

// An empty whole gives 0 percent instead of dividing by zero.
double percentOf(uint64_t count, uint64_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(whole);
}

// Short labels sit left of their bars; long ones (the environment texts) on a line above.
std::string chartSvg(const CensusTable& table, uint64_t whole) {
  // largest starts at 1, so a table whose counts are all zero draws zero-width bars instead of
  // dividing by zero. Labels longer than 28 bytes move above their bars, which then start further
  // left and may grow longer. The largest count gets barMax; beside the labels, 50 of a largest
  // 200 gives 550 × 0.25 = 137.5 units.
  std::size_t longest = 0;
  uint64_t largest = 1;
  for (const auto& [text, count] : table.rows) {
    longest = std::max(longest, text.size());
    largest = std::max(largest, count);
  }
  const bool above = longest > 28;
  const double row = above ? 42 : 26;       // user units per row
  const double barLeft = above ? 4 : 262;   // where bars start
  const double barMax = above ? 760 : 550;  // the longest bar, leaving room for its figures
  // Height is one row per entry plus 4 units, so the viewBox fits the rows exactly.
  const double height = row * static_cast<double>(table.rows.size()) + 4;
  std::string out = format(
      "<svg class=\"chart\" data-table=\"%s\" viewBox=\"0 0 1000 %.0f\" width=\"1000\" "
      "height=\"%.0f\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"%s\">\n",
      esc(table.name).c_str(), height, height, esc(table.title).c_str());
  double y = 2;
  for (const auto& [text, count] : table.rows) {
    const double width = barMax * static_cast<double>(count) / static_cast<double>(largest);
    const double barY = above ? y + 22 : y + 4;
    if (above) {
      out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\">", barLeft, y + 17);
    } else {
      out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\" text-anchor=\"end\">",
                    barLeft - 8, barY + 14);
    }
    out += esc(text) + "</text>";
    out += format(
        "<rect data-row=\"%s\" data-count=\"%llu\" x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" "
        "height=\"17\" fill=\"#777\" stroke=\"#000\" stroke-width=\"0.8\"/>",
        esc(text).c_str(), static_cast<unsigned long long>(count), barLeft, barY, width);
    out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"16\">%llu (%.3f%%)</text>\n",
                  barLeft + width + 8, barY + 14, static_cast<unsigned long long>(count),
                  percentOf(count, whole));
    y += row;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace

// Percentages are of all reported slots or of all systems, chosen by each table's ofSlots, not of
// the table's own sum.
std::string htmlCensusPage(const Tally& tally, const KeyRange& range, const Filter& filter) {
  std::string out = pageStart("Census");
  out += "<h1>Census of " + counted(tally.systems, "system") + "</h1>\n";
  out += "<p>" + esc(describeRange(range)) + "; " + esc(describeFilter(filter)) + "; " +
         counted(tally.systems, "system") + " passed, " +
         counted(tally.reportedSlots, "reported slot") + ".</p>\n";
  for (const CensusTable& table : censusTables(tally)) {
    const uint64_t whole = table.ofSlots ? tally.reportedSlots : tally.systems;
    out += "<div class=\"chart-box\">\n<h2>" + esc(table.title) + "</h2>\n";
    out += std::string("<p class=\"note\">Counts and percentages of all ") +
           (table.ofSlots ? "reported slots" : "systems") + ".</p>\n";
    out += chartSvg(table, whole) + "</div>\n";
  }
  out += pageEnd();
  return out;
}

std::string describeRange(const KeyRange& range) {
  // A count of 2^32 is taken as every key; an empty range and a single key get their own wording.
  if (range.count == (uint64_t{1} << 32)) return "every key";
  if (range.count == 0) return "no keys";
  if (range.count == 1) return format("key %lld", static_cast<long long>(range.first));
  // The last key is first + count - 1: first 100 and count 5 read "keys 100 to 104 (5 keys)".
  const int64_t last = range.first + static_cast<int64_t>(range.count) - 1;
  return format("keys %lld to %lld (%llu keys)", static_cast<long long>(range.first),
                static_cast<long long>(last), static_cast<unsigned long long>(range.count));
}

// Each condition set in the filter adds one part; the parts are joined by "; " after "filter: ".
// The world part names the type, when it is not negative, then each selected trait.
std::string describeFilter(const Filter& filter) {
  std::vector<std::string> parts;
  if (!filter.classes.empty()) parts.push_back("class " + filter.classes);
  if (!filter.stellarTypes.empty()) {
    std::string list;
    for (int32_t type : filter.stellarTypes)
      list += (list.empty() ? "" : ",") + std::to_string(type);
    parts.push_back("stellar type " + list);
  }
  if (filter.minSlots > 0) {
    parts.push_back("at least " + counted(static_cast<uint64_t>(filter.minSlots), "slot"));
  }
  if (filter.countWorlds) {
    std::string world;
    if (filter.type >= 0) world = typeName(filter.type);
    for (const TraitName& t : kTraitNames) {
      if ((filter.traits & t.trait) == 0) continue;
      world += (world.empty() ? "" : ", ") + std::string(t.name);
    }
    parts.push_back(
        format("at least %d world%s", filter.minWorlds, filter.minWorlds == 1 ? "" : "s") +
        (world.empty() ? std::string() : " (" + world + ")"));
  }
  // A filter with no conditions set reads "no filter".
  if (parts.empty()) return "no filter";
  std::string out = "filter: ";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "; " : "") + parts[i];
  return out;
}

}  // namespace orvane
