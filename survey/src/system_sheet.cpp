// The sheet of one system and the page of a search: the star's figures, the orbit diagram and
// the table of its reported slots; a search page adds a summary table, one row per system found.
#include "system_sheet.h"

#include <optional>

#include "html_page.h"
#include "orbit_diagram.h"
#include "orvane/generation/report.h"
#include "orvane/generation/slot_figures.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "page_text.h"
#include "system_section.h"

namespace orvane {

namespace {

using namespace html;

// Shown in every figure or slot cell that does not apply to the star or slot, so an unset or
// leftover value is never printed; it is already markup, so it is appended without escaping.
constexpr char kNotApplicable[] = "&mdash;";

// With zero or one key the line names one key (the first given, or the star's own key when the
// list is empty) and offers both the report and the viewer; with two or more, e.g. {5, 9}, the
// list becomes " 5 9" and one orvane-roll command rolls them all.
std::string commandLine(const Star& star, const std::vector<int32_t>& keys) {
  if (keys.size() <= 1) {
    const int32_t key = keys.empty() ? star.key : keys.front();
    return formatted(
        "<code>orvane-roll %d</code> prints its report; <code>orvane --key %d</code> "
        "shows it.",
        key, key);
  }
  std::string list;
  for (int32_t key : keys) list += formatted(" %d", key);
  return "<code>orvane-roll" + list +
         "</code> rolls it again: each key regenerates the same star in turn.";
}

// A cluster is several stars and a phenomenon none: the generation rolls no single star's figures
// for them, and the record holds unset values, or those of the star rolled before.
bool singleStar(const Star& s) { return s.starClass != 'C' && s.starClass != 'P'; }

// Clusters get the first note; any other class reaching here gets the phenomenon note, since
// starFigures calls this only when singleStar is false.
std::string noStarFiguresNote(const Star& s) {
  if (s.starClass == 'C') {
    return "<p class=\"note no-star\">A cluster is several stars bound together, not one star: "
           "it has no colour, radius, mass, gravity well or orbit slots of its own, so those "
           "figures show &mdash;. Its brightness is the number of its stars.</p>\n";
  }
  return "<p class=\"note no-star\">A phenomenon is not a star: it has no stellar type, "
         "brightness, colour, radius, mass, gravity well or orbit slots, so those figures show "
         "&mdash;.</p>\n";
}

// Figures apply at three levels: the class always; stellar type and brightness for single stars
// and clusters, a cluster's brightness being its star count; the rest for single stars only. Every
// value is still formatted, but one that does not apply is replaced by the dash, so stale record
// values never show.
std::string starFigures(const Star& s) {
  const bool single = singleStar(s);
  const bool rolledType = single || s.starClass == 'C';
  const std::optional<std::string> colour =
      single ? starColour(s.colourIndex) : std::optional<std::string>();
  std::string out = "<div class=\"star\">";
  if (colour) {
    out +=
        formatted("<div class=\"swatch\" style=\"background:%s\" title=\"colour index %d\"></div>",
                  colour->c_str(), s.colourIndex);
  } else {
    out += "<div class=\"swatch none\" title=\"no colour\"></div>";
  }
  // One row of the figures list: its label, its formatted value, and whether that value or the
  // dash is shown.
  struct Item {
    const char* name;
    std::string value;
    bool applies;
  };
  const Item items[] = {
      {"Class", std::string(1, s.starClass), true},
      {"Stellar type", std::to_string(s.stellarType), rolledType},
      {"Brightness", std::to_string(s.brightness), rolledType},
      {"Description", s.description, single},
      {"Colour index", std::to_string(s.colourIndex), single},
      {"Brightness vs Sol", figure("%f", s.brightnessVsSol), single},
      {"Radius vs Sol", figure("%.4f", s.radiusVsSol), single},
      {"Mass vs Sol", figure("%f", s.massVsSol), single},
      {"Gravity well",
       figure("%.3f", s.gravityWell) + " AU, " + figure("%.0f", gravityWellMillionKm(s)) +
           " million km",
       single},
      {"Natural satellites", std::to_string(s.naturalSatellites), single},
      {"Habitable satellites", std::to_string(s.naturalSatellitesHabitable), single},
      {"Planets in ecosphere", std::to_string(s.planetsInEcosphere), single},
  };
  out += "<dl class=\"figures\">";
  for (const Item& item : items) {
    out += "<dt>" + esc(item.name) + "</dt><dd>" +
           (item.applies ? esc(item.value) : std::string(kNotApplicable)) + "</dd>";
  }
  out += "</dl></div>\n";
  // The note follows the figures only for clusters and phenomena, explaining their dashes.
  if (!single) out += noStarFiguresNote(s);
  return out;
}

// The figure's descriptor decides whether it applies to this planet; if not, the dash. Otherwise
// the value is formatted with the descriptor's pattern, and a descriptor with an exponent function
// adds a power of ten, e.g. 5.97 with exponent 24 reads "5.97 × 10 to the 24".
std::string slotFigureText(SlotFigureId id, const Planet& p) {
  const SlotFigure& f = slotFigure(id);
  if (!slotFigureApplies(f, p)) return kNotApplicable;
  std::string text = figure(f.pattern, f.value(p));
  if (f.exponent != nullptr) text += formatted(" &times; 10<sup>%d</sup>", f.exponent(p));
  return text;
}

// Nothing at all is written when the star reports no slots. Only the first reportedSlots entries
// of planets are read; rows are numbered from 1, both in their data-slot attribute and in the
// first cell.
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
    // Ecosphere membership is stored as an integer; only exactly 1 counts, marking the row with
    // class "eco" and "yes" in its column.
    const bool eco = p.inEcosphere == 1;
    out += formatted("<tr data-slot=\"%d\"%s>", i + 1, eco ? " class=\"eco\"" : "");
    out += formatted("<td class=\"n\">%d</td>", i + 1);
    out += "<td>" + esc(satelliteTypeText(p.satelliteType)) + "</td>";
    out += "<td class=\"n\">" + slotFigureText(SlotFigureId::OrbitalRadius, p) + "</td>";
    out += "<td class=\"n\">" + slotFigureText(SlotFigureId::OrbitalSpeed, p) + " / " +
           slotFigureText(SlotFigureId::RotationalSpeed, p) + "</td>";
    // These four figures share one cell shape, so they are written in a loop in the header's
    // column order.
    for (SlotFigureId id : {SlotFigureId::Circumference, SlotFigureId::Density,
                            SlotFigureId::BaseGravity, SlotFigureId::EscapeVelocity}) {
      out += "<td class=\"n\">" + slotFigureText(id, p) + "</td>";
    }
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

// The tags and, when given, the notes of a labelled system, under its heading.
std::string labelText(const SystemLabel& label) {
  // Tags appear only when there are any; notes need to be both set and non-empty, so an empty note
  // adds nothing. Each tag is wrapped in bdi to keep its text direction from mixing with its
  // neighbours.
  std::string out;
  if (!label.tags.empty()) {
    out += "<p class=\"tags\">Tags:";
    for (const std::string& tag : label.tags) out += " <bdi class=\"tag\">" + esc(tag) + "</bdi>";
    out += "</p>\n";
  }
  if (label.notes && !label.notes->empty()) {
    out +=
        "<div class=\"notes\"><h3>Notes</h3><p dir=\"auto\">" + esc(*label.notes) + "</p></div>\n";
  }
  return out;
}

// The id "key-N" is the anchor that summary rows link to. The heading is h1 on a sheet of its own,
// h2 among others. A description of "?" is left out of the heading, and the orbit legend joins the
// diagram only when there are slots for it to explain.
std::string systemSection(const Star& star, const std::vector<int32_t>& keys, bool sheet,
                          const SystemLabel* label, const std::string& before) {
  std::string out =
      formatted("<section class=\"system\" data-key=\"%d\" id=\"key-%d\">\n", star.key, star.key);
  const char* heading = sheet ? "h1" : "h2";
  // `before` is escaped here, so callers pass plain text, not markup.
  out += formatted("<%s>", heading) + esc(before);
  // A name of the person's own comes first; the system's key and kind stay beside it.
  out += nameBefore(label) + formatted("System %d: ", star.key) +
         esc(formatted("class %c %s", star.starClass, classNoun(star.starClass))) +
         (star.description == "?" ? std::string() : ", " + esc(star.description)) +
         formatted("</%s>\n", heading);
  if (label != nullptr) out += labelText(*label);
  out += "<p class=\"cmd\">" + commandLine(star, keys) + "</p>\n";
  out += starFigures(star);
  out += "<figure>\n" + orbitDiagram(star);
  if (reportedSlots(star) > 0) out += kOrbitLegend;
  out += "</figure>\n";
  out += slotsTable(star);
  out += "</section>\n";
  return out;
}

// A missing label and an empty name both give "", so callers can prepend the result without
// checking.
std::string nameBefore(const SystemLabel* label) {
  if (label == nullptr || label->name.empty()) return "";
  return "<bdi class=\"name\">" + esc(label->name) + "</bdi> &middot; ";
}

std::string starCells(const Star& star, const Filter& filter, const SystemLabel* label) {
  return "<td>" + nameBefore(label) + esc(starKind(star)) + "</td>" +
         formatted("<td class=\"n\">%d</td>", reportedSlots(star)) + "<td>" +
         worldsCell(star, filter) + "</td>";
}

// With world conditions, only slots passing isWorld are named; without them, slots with any trait
// bit set. Entries are numbered from 1 and joined by "; ", e.g. slots 2 and 5 give their two texts
// separated by "; ".
std::string worldsCell(const Star& star, const Filter& filter) {
  std::string out;
  const int32_t slots = reportedSlots(star);
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    const uint32_t traits = traitsOf(p);
    if (filter.countWorlds ? !filter.isWorld(p) : traits == 0) continue;
    if (!out.empty()) out += "; ";
    out += esc(worldText(p, i + 1));
  }
  return out;
}

}  // namespace html

// A label's name leads the title with the key in brackets, e.g. name "Home" on key 42 gives "Home
// (System 42)"; without a name the title is "System 42".
std::string htmlSheet(const Star& star, const std::vector<int32_t>& keys,
                      const SystemLabel* label) {
  std::string title = formatted("System %d", star.key);
  if (label != nullptr && !label->name.empty()) {
    title = isolatedText(label->name) + " (" + title + ")";
  }
  return pageStart(title) + systemSection(star, keys, true, label) + pageEnd();
}

HtmlFindPage::HtmlFindPage(const KeyRange& range, const Filter& filter, uint64_t limit)
    : range_(range), filter_(filter), limit_(limit) {}

// Keys keep the order they were added in. The label is copied into the map, so the caller's label
// need not outlive the page; a later add of the same key with a label replaces the stored one.
void HtmlFindPage::add(int32_t key, const SystemLabel* label) {
  keys_.push_back(key);
  if (label != nullptr) labels_[key] = *label;
}

namespace {

// The key cell links to the "key-N" anchor of the same system's section further down the page.
std::string summaryRow(const Star& star, const Filter& filter, const SystemLabel* label) {
  return formatted("<tr data-key=\"%d\"><td class=\"n\"><a href=\"#key-%d\">%d</a></td>", star.key,
                   star.key, star.key) +
         starCells(star, filter, label) + "</tr>\n";
}

}  // namespace

// A search that reached its limit before the end of its range, or was interrupted, searched
// only part of it: the line says up to where, and why.
std::string HtmlFindPage::stopLine(ScanEnd end) const {
  // An interrupted search always gets a line. A finished one gets a line only when it found at
  // least `limit_` systems and its last added key lies before the range's end, e.g. limit 10 with
  // the tenth key 500 in a range ending at 1000 reports stopping at 500.
  const uint64_t systems = keys_.size();
  const int32_t lastKey = keys_.empty() ? 0 : keys_.back();
  if (end == ScanEnd::Interrupted) {
    if (systems == 0) {
      return "<p class=\"stopped\">The search was interrupted before it found a system: the "
             "range was not searched to its end.</p>\n";
    }
    return "<p class=\"stopped\">" +
           formatted(
               "The search was interrupted after key %d, the last system listed: the keys "
               "after it were not all searched.",
               lastKey) +
           "</p>\n";
  }
  if (systems < limit_ || systems == 0 || lastKey >= range_.last()) return "";
  return "<p class=\"stopped\">" +
         formatted(
             "The search stopped at key %d, on reaching its limit of %s "
             "(<code>--limit %llu</code>): the keys after %d were not searched.",
             lastKey, counted(limit_, "system").c_str(), static_cast<unsigned long long>(limit_),
             lastKey) +
         "</p>\n";
}

// Returns a pointer into the stored map, or null for a key added without a label.
const SystemLabel* HtmlFindPage::labelOf(int32_t key) const {
  const auto found = labels_.find(key);
  return found == labels_.end() ? nullptr : &found->second;
}

// Streams the page in pieces through `write`, stopping with false at the first piece it refuses.
// One Star is reused and rolled from each key twice, once for its summary row and once for its
// section, so the stars are never all held at once.
bool HtmlFindPage::write(const std::function<bool(const std::string&)>& write,
                         ScanEnd end) const {
  const uint64_t systems = keys_.size();
  std::string out = pageStart("Systems found");
  out += "<div class=\"summary\">\n<h1>" + counted(systems, "system") + " found</h1>\n";
  out += "<p>Search over " + esc(describeRange(range_)) + "; " + esc(describeFilter(filter_)) +
         ".</p>\n";
  out += stopLine(end);
  // The summary table is opened only when systems were found, matching the close written after the
  // rows.
  if (systems > 0) {
    out +=
        "<table class=\"summary\">\n<thead><tr><th class=\"n\">Key</th><th>Star</th>"
        "<th class=\"n\">Slots</th><th>Worlds</th></tr></thead>\n<tbody>\n";
  }
  if (!write(out)) return false;
  Star star;
  for (int32_t key : keys_) {
    star.rollFresh(key);
    if (!write(summaryRow(star, filter_, labelOf(key)))) return false;
  }
  out = systems > 0 ? "</tbody>\n</table>\n" : "";
  if (!write(out + "</div>\n")) return false;
  for (int32_t key : keys_) {
    star.rollFresh(key);
    if (!write(systemSection(star, {key}, false, labelOf(key)))) return false;
  }
  return write(pageEnd());
}

// Collects every piece into one string; the callback never refuses, so write's result is not
// needed.
std::string HtmlFindPage::page(ScanEnd end) const {
  std::string page;
  write(
      [&](const std::string& piece) {
        page += piece;
        return true;
      },
      end);
  return page;
}

}  // namespace orvane
