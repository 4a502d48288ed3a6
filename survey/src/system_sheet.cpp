// The sheet of one system and the page of a search: the star's figures, the orbit diagram and
// the table of its reported slots; a search page adds a summary table, one row per system found.
#include "system_sheet.h"

#include <optional>

#include "html_page.h"
#include "orbit_diagram.h"
#include "orvane/generation/report.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"

namespace orvane {

namespace {

using namespace html;

std::string commandLine(const Star& star, const std::vector<int32_t>& keys) {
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
    out += "<dt>" + esc(item.name) + "</dt><dd>" + esc(item.value) + "</dd>";
  }
  out += "</dl></div>\n";
  return out;
}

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
    out += "<td class=\"n\">" + figure("%.2f", p.circumferenceMantissa) +
           format(" &times; 10<sup>%d</sup>", p.circumferenceExponent) + "</td>";
    out += "<td class=\"n\">" + figure("%.2f", p.density) + "</td>";
    out += "<td class=\"n\">" + figure("%.2f", p.baseGravity) + "</td>";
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

}  // namespace

namespace html {

std::string systemSection(const Star& star, const std::vector<int32_t>& keys, bool sheet,
                          const std::string& before) {
  std::string out =
      format("<section class=\"system\" data-key=\"%d\" id=\"key-%d\">\n", star.key, star.key);
  const char* heading = sheet ? "h1" : "h2";
  out += format("<%s>", heading) + esc(before) + format("System %d: ", star.key) +
         esc(format("class %c %s", star.starClass, classNoun(star.starClass))) +
         (star.description == "?" ? std::string() : ", " + esc(star.description)) +
         format("</%s>\n", heading);
  out += "<p class=\"cmd\">" + commandLine(star, keys) + "</p>\n";
  out += starFigures(star);
  out += "<figure>\n" + orbitDiagram(star);
  if (reportedSlots(star) > 0) out += kOrbitLegend;
  out += "</figure>\n";
  out += slotsTable(star);
  out += "</section>\n";
  return out;
}

std::string worldsCell(const Star& star, const Filter& filter) {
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

}  // namespace html

std::string htmlSheet(const Star& star, const std::vector<int32_t>& keys) {
  return pageStart(format("System %d", star.key)) + systemSection(star, keys, true) + pageEnd();
}

HtmlFindPage::HtmlFindPage(const KeyRange& range, const Filter& filter)
    : range_(range), filter_(filter) {}

void HtmlFindPage::add(const Star& star) {
  ++systems_;
  const int32_t slots = reportedSlots(star);
  rows_ += format("<tr data-key=\"%d\"><td class=\"n\"><a href=\"#key-%d\">%d</a></td>", star.key,
                  star.key, star.key);
  rows_ += "<td>" + esc(format("class %c, type %d, ", star.starClass, star.stellarType)) +
           esc(star.description) + "</td>";
  rows_ += format("<td class=\"n\">%d</td>", slots);
  rows_ += "<td>" + worldsCell(star, filter_) + "</td></tr>\n";
  sections_ += systemSection(star, {star.key}, false);
}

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

}  // namespace orvane
