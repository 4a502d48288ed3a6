// What orvane-roll and orvane-catalogue list print, one printer per output format: text for
// people, JSON lines and CSV rows for scripts, HTML pages to look at. Each printer says its
// format's name, its header and its records once, for every kind of run (a system, a search, a
// sector, a census, a catalogue's entries); the records themselves are made by the survey and
// catalogue libraries. A printer returns text or hands it to a Write: where it goes, and what a
// signal or a failed write does to it, is the caller's (see standard_output.h).
//
// Use:
//   FormatOption format(options, "what each format prints", {Format::Text, Format::Json});
//   options.parse(argc, argv);
//   const std::unique_ptr<Printer> printer = makePrinter(format.format(), scope);
//   writeText(printer->census(tally));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane/cli/options.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/html.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

struct CatalogueEntry;

enum class Format { Text, Json, Csv, Html };

// Its name as -f takes it: "text", "json", "csv" or "html".
const char* formatName(Format format);

// -f,--format, taking one of `formats` (the first is the default), each by its name.
class FormatOption {
 public:
  // Adds the option to `options` with `help` as its description.
  FormatOption(OptionSet& options, const std::string& help, std::vector<Format> formats);
  FormatOption(const FormatOption&) = delete;  // the App writes into this object
  FormatOption& operator=(const FormatOption&) = delete;

  CLI::Option* option() const { return option_; }
  // The format given, or the default; only after parsing.
  Format format() const;

 private:
  std::vector<Format> formats_;
  std::string name_;
  CLI::Option* option_;
};

// What a scan covers, as its output names it: a search's range, filter and limit, or a sector
// (its hexes hold the keys) and the filter that picks among them. A census reads range and filter.
struct Scope {
  KeyRange range;
  Filter filter;
  uint64_t limit = 0;
  std::optional<Sector> sector;
  SectorSheets sheets = SectorSheets::Included;  // a sector's html page only
};

// Takes a piece of output; false once the output failed or stopped.
using Write = std::function<bool(const std::string&)>;

// A catalogue's entries as a command lists them: the catalogue's file, the one tag they have
// ("" for every entry), and whether a page shows their notes.
struct Listing {
  std::string cataloguePath;
  std::string tag;
  bool notes = false;
};

// Hands every entry listed to `each`, in key order, until it returns false; false when the
// catalogue could not be read.
using EntryWalk = std::function<bool(const std::function<bool(const CatalogueEntry&)>& each)>;

class Printer {
 public:
  virtual ~Printer() = default;

  // True when the dice of each roll are shown as they fall (the generation's own trace), before
  // the system.
  virtual bool showsTrace() const { return false; }
  // True when the output names the systems of a catalogue (the pages).
  virtual bool showsLabels() const { return false; }

  // The system reached by rolling `keys` in turn (orvane-roll KEY...), after the trace when there
  // is one.
  virtual std::string system(const Star& star, const std::vector<int32_t>& keys,
                             const SystemLabel* label) const = 0;

  // The census of the scope's range and filter.
  virtual std::string census(const Tally& tally) const = 0;

  // A search or a sector, in three parts: what comes before the first system; each system the
  // scan hands over, in its order, as it comes ("" when it is kept for the end); and, once the
  // scan has covered its scope, the rest, to `write` in pieces.
  virtual std::string header() const = 0;
  virtual std::string found(const Star& star, const SystemLabel* label) = 0;
  virtual bool end(const Write& write) const = 0;
  // True when the printer is handed every system of the scope, those that fail the filter too:
  // a sector's page shows every hex and dims those that fail.
  virtual bool showsEverySystem() const { return false; }

  // A catalogue's entries (orvane-catalogue list), read once or, for a page, twice: its index
  // first, then its sections, so that no more than the index is ever held. False when `walk`
  // failed.
  virtual bool entries(const EntryWalk& walk, const Listing& listing, const Write& write) const = 0;
};

// The printer of `format`, for a run over `scope`.
std::unique_ptr<Printer> makePrinter(Format format, const Scope& scope = {});

// What the pages show of a catalogued system: its name, its tags and, for the game master's copy
// (`notes`), its notes.
SystemLabel catalogueLabel(const CatalogueEntry& entry, bool notes);

}  // namespace orvane
