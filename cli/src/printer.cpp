/*
 * makePrinter() chooses one Printer for each Format. The text, JSON and CSV printers share
 * LinePrinter and return each record as text to be written at once. The HTML printer instead
 * collects found systems into a find page or a sector page and writes that page whole in end().
 * FormatOption registers -f/--format with the names of the formats it accepts, the first of which
 * is the default. Catalogue listings go through entries(), where each entry's key is rolled into
 * one reused Star before it is printed.
 */
#include "orvane/cli/printer.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <utility>

#include "orvane/catalogue/entry.h"
#include "orvane/catalogue/entry_json.h"
#include "orvane/generation/report.h"
#include "orvane/survey/export.h"
#include "orvane/survey/sector_export.h"

namespace orvane {

namespace {

// Each entry with the system of its key, rolled into one star that is reused: a long catalogue
// costs no allocation per entry.
std::function<bool(const CatalogueEntry&)> withSystem(
    Star& star, const std::function<bool(const CatalogueEntry&, const Star&)>& each) {
  // The Star is captured by reference, so it must outlive the returned function. Each call
  // overwrites it, so `each` must not keep it past its own call.
  return [&star, each](const CatalogueEntry& entry) {
    star.rollFresh(entry.key);
    return each(entry, star);
  };
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The printers whose records stand alone, one or more lines each, written as they come.
class LinePrinter : public Printer {
 public:
  explicit LinePrinter(const Scope& scope) : scope_(scope) {}

  std::string header() const override { return ""; }
  bool end(const Write&) const override { return true; }

  bool entries(const EntryWalk& walk, const Listing&, const Write& write) const override {
    const std::string first = entryHeader();
    // The header line, which only CSV has, is written once before the first entry.
    if (!first.empty() && !write(first)) return true;
    Star star;
    return walk(withSystem(star, [&](const CatalogueEntry& entry, const Star& system) {
      return write(entryRecord(entry, system));
    }));
  }

 protected:
  virtual std::string entryHeader() const { return ""; }
  virtual std::string entryRecord(const CatalogueEntry& entry, const Star& system) const = 0;
  // The hex of a sector's system.
  Hex hexOf(const Star& star) const { return *scope_.sector->hexOf(star.key); }

  // A copy of the scope, so the printer does not depend on the caller's Scope staying alive.
  Scope scope_;
};

class TextPrinter : public LinePrinter {
 public:
  using LinePrinter::LinePrinter;

  bool showsTrace() const override { return true; }
  std::string system(const Star& star, const std::vector<int32_t>&,
                     const SystemLabel*) const override {
    return reportText(star);
  }
  std::string census(const Tally& tally) const override { return censusText(tally); }
  std::string found(const Star& star, const SystemLabel*) override {
    // With a sector in scope each line carries the system's hex; otherwise it is a plain summary
    // line.
    if (scope_.sector) return sectorLine(hexOf(star), star, scope_.filter) + "\n";
    return summaryLine(star, scope_.filter) + "\n";
  }

 private:
  // KEY  NAME  [TAGS]  STAR; a name-less entry shows "-" in its place.
  std::string entryRecord(const CatalogueEntry& e, const Star& system) const override {
    // Key 42 with no name and tags {"a", "b"} gives "42  -  [a b]  " followed by the star summary.
    std::string line = std::to_string(e.key) + "  " + (e.name.empty() ? "-" : e.name);
    if (!e.tags.empty()) line += "  [" + joined(e.tags) + "]";
    return line + "  " + starSummary(system) + "\n";
  }
};

class JsonPrinter : public LinePrinter {
 public:
  using LinePrinter::LinePrinter;

  std::string system(const Star& star, const std::vector<int32_t>&,
                     const SystemLabel*) const override {
    return systemJson(star).dump() + "\n";
  }
  // The census is pretty-printed with an indent of two, while each system record stays on one
  // compact line.
  std::string census(const Tally& tally) const override { return censusJson(tally).dump(2) + "\n"; }
  std::string found(const Star& star, const SystemLabel*) override {
    if (scope_.sector) return sectorJson(hexOf(star), star).dump() + "\n";
    return systemJson(star).dump() + "\n";
  }

 private:
  std::string entryRecord(const CatalogueEntry& e, const Star&) const override {
    return entryJson(e) + "\n";
  }
};

class CsvPrinter : public LinePrinter {
 public:
  using LinePrinter::LinePrinter;

  std::string system(const Star& star, const std::vector<int32_t>&,
                     const SystemLabel*) const override {
    // A single system is printed with its own header row.
    return csvHeader() + csvRows(star);
  }
  std::string census(const Tally& tally) const override { return censusCsv(tally); }
  std::string header() const override { return scope_.sector ? sectorCsvHeader() : csvHeader(); }
  std::string found(const Star& star, const SystemLabel*) override {
    return scope_.sector ? sectorCsvRows(hexOf(star), star) : csvRows(star);
  }

 private:
  // Rows end with "\r\n". The added and changed fields are written as they are, without
  // csvField().
  std::string entryHeader() const override { return "key,name,notes,tags,added,changed\r\n"; }
  std::string entryRecord(const CatalogueEntry& e, const Star&) const override {
    return std::to_string(e.key) + "," + csvField(e.name) + "," + csvField(e.notes) + "," +
           csvField(joined(e.tags)) + "," + e.added + "," + e.changed + "\r\n";
  }
};

// Pages: each is written whole at the end, from what the records left in it.
class HtmlPrinter : public Printer {
 public:
  // Exactly one of the two pages is built, chosen by whether the scope has a sector, and found(),
  // end() and showsEverySystem() all follow that same choice.
  explicit HtmlPrinter(const Scope& scope) : scope_(scope) {
    if (scope.sector) {
      sectorPage_.emplace(*scope.sector, scope.filter, scope.sheets);
    } else {
      findPage_.emplace(scope.range, scope.filter, scope.limit);
    }
  }

  bool showsLabels() const override { return true; }
  std::string system(const Star& star, const std::vector<int32_t>& keys,
                     const SystemLabel* label) const override {
    return htmlSheet(star, keys, label);
  }
  std::string census(const Tally& tally) const override {
    return htmlCensusPage(tally, scope_.range, scope_.filter);
  }
  std::string header() const override { return ""; }
  std::string found(const Star& star, const SystemLabel* label) override {
    if (sectorPage_) {
      sectorPage_->add(star, label);
    } else {
      findPage_->add(star.key, label);
    }
    // Nothing is written for each record: the page is written only when end() is called.
    return "";
  }
  bool end(const Write& write) const override {
    return sectorPage_ ? write(sectorPage_->page()) : findPage_->write(write);
  }
  bool showsEverySystem() const override { return sectorPage_.has_value(); }

  // The atlas: the index is made in a first pass, the sections written in a second.
  bool entries(const EntryWalk& walk, const Listing& listing, const Write& write) const override {
    // walk is called twice. The first pass counts the systems and builds the index rows that
    // atlasStart needs, and the second pass writes one section per entry.
    std::string rows;
    uint64_t systems = 0;
    Star star;
    if (!walk(withSystem(star, [&](const CatalogueEntry& entry, const Star& system) {
          rows += atlasIndexRow(system, catalogueLabel(entry, false));
          ++systems;
          return true;
        }))) {
      return false;
    }
    if (!write(atlasStart(listing.cataloguePath, listing.tag, systems, rows))) return true;
    if (!walk(withSystem(star, [&](const CatalogueEntry& entry, const Star& system) {
          return write(atlasSection(system, catalogueLabel(entry, listing.notes)));
        }))) {
      return false;
    }
    write(atlasEnd());
    return true;
  }

 private:
  Scope scope_;
  std::optional<HtmlFindPage> findPage_;
  std::optional<HtmlSectorPage> sectorPage_;
};

}  // namespace

const char* formatName(Format format) {
  switch (format) {
    case Format::Text:
      return "text";
    case Format::Json:
      return "json";
    case Format::Csv:
      return "csv";
    case Format::Html:
      return "html";
  }
  return "";
}

FormatOption::FormatOption(OptionSet& options, const std::string& help, std::vector<Format> formats)
    : formats_(std::move(formats)), name_(formatName(formats_.front())) {
  std::vector<std::string> names;
  std::string listed;  // "text, json or csv"
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    names.push_back(formatName(formats_[i]));
    // Example: {Text, Json, Csv} adds ", " before json and " or " before csv, giving "text, json
    // or csv". A single format gives just its name.
    if (i > 0) listed += i + 1 == formats_.size() ? " or " : ", ";
    listed += names.back();
  }
  option_ =
      options
          .add({"-f,--format", help, "FORMAT", "a format: " + listed, listed, names.front()}, name_)
          ->check(oneOf(names, listed));
}

Format FormatOption::format() const {
  for (Format f : formats_) {
    // oneOf() has already limited name_ to these names; the fallback to the first format covers
    // anything else.
    if (name_ == formatName(f)) return f;
  }
  return formats_.front();
}

std::unique_ptr<Printer> makePrinter(Format format, const Scope& scope) {
  switch (format) {
    case Format::Text:
      return std::make_unique<TextPrinter>(scope);
    case Format::Json:
      return std::make_unique<JsonPrinter>(scope);
    case Format::Csv:
      return std::make_unique<CsvPrinter>(scope);
    case Format::Html:
      return std::make_unique<HtmlPrinter>(scope);
  }
  return nullptr;
}

SystemLabel catalogueLabel(const CatalogueEntry& entry, bool notes) {
  SystemLabel label;
  label.name = entry.name;
  label.tags = entry.tags;
  // Notes are copied only when asked for; the atlas index rows pass false.
  if (notes) label.notes = entry.notes;
  return label;
}

}  // namespace orvane
