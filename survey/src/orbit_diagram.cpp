#include "orbit_diagram.h"

#include <algorithm>
#include <cmath>

#include "html_page.h"
#include "orvane/generation/report.h"
#include "orvane/survey/export.h"
#include "orvane/survey/worlds.h"

namespace orvane::html {

namespace {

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

std::string tickLabel(double au) { return figure("%.6g", au); }

std::string axisSvg(const AuAxis& axis) {
  std::string out = formatted(
      "<g class=\"axis\"><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#000\" "
      "stroke-width=\"1.2\"/>\n",
      kAxisLeft, kAxisY, kAxisRight, kAxisY);
  const double decades = std::log10(axis.hi) - std::log10(axis.lo);
  const int first = static_cast<int>(std::floor(std::log10(axis.lo)));
  const int last = static_cast<int>(std::ceil(std::log10(axis.hi)));
  for (int decade = first; decade <= last; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const double au = m * std::pow(10.0, decade);
      if (au < axis.lo || au > axis.hi) continue;
      const double x = axis.x(au);
      const bool labelled = m == 1 || (decades <= 3 && (m == 2 || m == 5));
      out += formatted(
          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#000\" "
          "stroke-width=\"%s\"/>",
          x, kAxisY, x, kAxisY + (labelled ? 7.0 : 4.0), labelled ? "1.2" : "0.6");
      if (labelled) {
        out += formatted(
            "<text class=\"tick\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" "
            "font-size=\"13\">%s</text>",
            x, kAxisY + 21, tickLabel(au).c_str());
      }
      out += "\n";
    }
  }
  out += formatted(
      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"13\" font-style=\"italic\">"
      "orbital radius, AU (log scale)</text></g>\n",
      kAxisRight, kAxisY + 40);
  return out;
}

std::string bodySvg(const Planet& p, int slot, double x) {
  const char* type = satelliteTypeName(p.satelliteType);
  const double circ = circumference(p);
  std::string out = formatted(
      "<g class=\"body\" data-slot=\"%d\" data-au=\"%s\" data-type=\"%s\" data-x=\"%.3f\" "
      "data-ecosphere=\"%s\">",
      slot, exactNumber(p.orbitalRadius).c_str(), type, x, p.inEcosphere == 1 ? "true" : "false");
  out += formatted("<title>#%d %s at %s AU</title>", slot,
                   esc(satelliteTypeText(p.satelliteType)).c_str(),
                   figure("%f", p.orbitalRadius).c_str());
  // A faint line down to the axis, to read the radius off.
  out += formatted(
      "<line x1=\"%.3f\" y1=\"%.1f\" x2=\"%.3f\" y2=\"%.1f\" stroke=\"#888\" stroke-width=\"0.7\" "
      "stroke-dasharray=\"2 3\"/>",
      x, kBodyY, x, kAxisY);
  double top = kBodyY;  // where the trait letters start stacking
  if (p.satelliteType == RockPlanet || p.satelliteType == GasGiant) {
    const double r = discRadius(circ);
    const bool gas = p.satelliteType == GasGiant;
    // Gas giants banded grey, rocks dark: the two stay apart in black and white.
    out += formatted(
        "<circle class=\"shape\" cx=\"%.3f\" cy=\"%.1f\" r=\"%.2f\" fill=\"%s\" stroke=\"#000\" "
        "stroke-width=\"1\"/>",
        x, kBodyY, r, gas ? "url(#gas)" : "#555");
    top = kBodyY - r;
  } else if (p.satelliteType == AsteroidField) {
    // A fixed scatter, symmetric about the orbit, so that its centre is the body's x.
    constexpr double kDots[][2] = {{0, 0},   {-7, -4}, {7, 4},    {-4, 8}, {4, -8},
                                   {-11, 3}, {11, -3}, {-2, -12}, {2, 12}};
    out += "<g class=\"shape\">";
    for (const auto& d : kDots) {
      out += formatted("<circle cx=\"%.3f\" cy=\"%.1f\" r=\"1.8\" fill=\"#000\"/>", x + d[0],
                       kBodyY + d[1]);
    }
    out += "</g>";
    top = kBodyY - 12;
  } else {
    out += formatted(
        "<circle class=\"shape\" cx=\"%.3f\" cy=\"%.1f\" r=\"8\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"1.2\" stroke-dasharray=\"3 2.5\"/>",
        x, kBodyY);
    top = kBodyY - 8;
  }
  const uint32_t traits = traitsOf(p);
  double y = top - 5;
  for (const TraitMark& t : kTraitMarks) {
    if ((traits & t.trait) == 0) continue;
    const bool eco = t.trait == kEcosphere;
    out += formatted(
        "<g class=\"trait\" data-trait=\"%s\"><rect x=\"%.3f\" y=\"%.1f\" width=\"16\" "
        "height=\"16\" rx=\"2\" fill=\"%s\" stroke=\"#000\" stroke-width=\"0.8\"/>"
        "<text x=\"%.3f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"13\" "
        "font-weight=\"bold\" fill=\"%s\">%s</text></g>",
        t.name, x - 8, y - 16, eco ? "#000" : "#fff", x, y - 3.5, eco ? "#fff" : "#000", t.letter);
    y -= 18;
  }
  out += formatted(
      "<text class=\"number\" x=\"%.3f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"14\" "
      "font-weight=\"bold\">%d</text>",
      x, kBodyY + 44, slot);
  out += "</g>\n";
  return out;
}

std::string starSvg(const Star& star) {
  std::optional<std::string> colour = starColour(star.colourIndex);
  if (star.starClass == 'P' || star.starClass == 'C') colour.reset();
  return formatted(
      "<circle class=\"star\" cx=\"-40\" cy=\"%.1f\" r=\"95\" fill=\"%s\" stroke=\"#000\" "
      "stroke-width=\"1.2\"/>\n",
      kBodyY, colour ? colour->c_str() : "url(#unknown)");
}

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

std::string orbitsSvg(const Star& star) {
  const int32_t slots = reportedSlots(star);
  const std::string open = formatted(
      "<svg class=\"orbits\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" height=\"%.0f\" "
      "xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"orbit diagram\">\n",
      kWidth, kHeight, kWidth, kHeight);
  std::string out = open + kSvgDefs + starSvg(star);
  if (slots == 0) {
    std::string why = std::string("This ") + classNoun(star.starClass) + " has no orbits.";
    if (star.naturalSatellites > 0) {
      why = formatted("No orbit slots are reported (%d natural satellites, none habitable).",
                      star.naturalSatellites);
    }
    out += "<g class=\"ecosphere\" data-bodies=\"0\"></g>\n";
    out += formatted(
        "<text class=\"no-orbits\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"22\">"
        "%s</text>\n</svg>\n",
        (kAxisLeft + kAxisRight) / 2, kBodyY + 8, esc(why).c_str());
    return out;
  }
  double minAu = 0, maxAu = 0;
  bool any = false;
  for (int32_t i = 0; i < slots; ++i) {
    const double au = star.planets[static_cast<std::size_t>(i)].orbitalRadius;
    if (!(au > 0)) continue;
    minAu = any ? std::min(minAu, au) : au;
    maxAu = any ? std::max(maxAu, au) : au;
    any = true;
  }
  if (!any) minAu = maxAu = 1;
  const AuAxis axis = axisFor(minAu, maxAu);
  std::vector<double> xs;
  for (int32_t i = 0; i < slots; ++i) {
    const double au = star.planets[static_cast<std::size_t>(i)].orbitalRadius;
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
    if (inner > 0)
      x0 = std::max(x0, (xs[static_cast<std::size_t>(inner)] * 0.55 +
                         xs[static_cast<std::size_t>(inner - 1)] * 0.45));
    if (outer + 1 < slots) {
      x1 = std::min(x1, xs[static_cast<std::size_t>(outer)] * 0.55 +
                            xs[static_cast<std::size_t>(outer + 1)] * 0.45);
    }
    int marked = 0;
    for (int32_t i = inner; i <= outer; ++i) {
      marked += star.planets[static_cast<std::size_t>(i)].inEcosphere == 1 ? 1 : 0;
    }
    out += formatted(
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

}  // namespace

std::string orbitDiagram(const Star& star) { return keyedIds(orbitsSvg(star), star.key); }

const char kOrbitLegend[] =
    "<figcaption>Bodies at their orbital radius, numbered as <code>--select</code> and End "
    "number them (the report's planet number is one less). Discs: rock planets dark, gas giants "
    "striped, sized by circumference; dots: an asteroid field; dashed ring: an empty orbit. "
    "Letters: <b>E</b> in the ecosphere, <b>O</b> oxygen atmosphere, <b>W</b> water, "
    "<b>L</b> life, <b>S</b> sentient beings. The shaded band spans the bodies the report places "
    "in the stellar ecosphere; only those marked E are in it.</figcaption>\n";

}  // namespace orvane::html
