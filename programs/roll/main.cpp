// orvane-roll: rolls star systems without a window. By default it prints what the viewer prints
// at start: the trace of every generation, then the report of the last system. It also exports
// a system as JSON, CSV or an HTML page, finds keys whose systems hold what a filter asks for, and
// takes a census of many keys. main reads the command line into a Request, then runs one mode; the
// modes never see the command line. Links the generation, survey and cli libraries only.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane/catalogue/catalogue.h"
#include "orvane/cli/catalogue_options.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/options.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/printer.h"
#include "orvane/cli/progress_line.h"
#include "orvane/cli/record_output.h"
#include "orvane/cli/sector_options.h"
#include "orvane/cli/signals.h"
#include "orvane/cli/standard_output.h"
#include "orvane/generation/key_range.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/html.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace {

using namespace orvane;

constexpr char kProgram[] = "orvane-roll";
constexpr char kUsage[] =
    "usage: orvane-roll [KEY ...]\n"
    "       orvane-roll --format json|csv|html [KEY ...]\n"
    "       orvane-roll --find [FILTER ...] [--from KEY] [--count N | --all] [--limit M]\n"
    "       orvane-roll --census [FILTER ...] [--from KEY] [--count N | --all]\n"
    "       orvane-roll --sector KEY [--size CxR] [FILTER ...]\n";

// The text of --help between the usage and the options, around every key's span.
constexpr char kHelpBeforeKeys[] =
    "Rolls a star system, printing every die as it falls, then the star and planet reports.\n"
    "\n"
    "  (no KEY)   the key is the clock's current second, as when the viewer starts\n"
    "  KEY ...    one star regenerated with each KEY in turn, as if the clock had shown it;\n"
    "             each generation is traced, the report is of the last system\n"
    "\n"
    "KEY is a whole number from ";
constexpr char kHelpAfterKeys[] =
    ". A star keeps whatever a generation\n"
    "does not roll, so a list of keys replays a viewer session that regenerated at those keys.\n"
    "\n"
    "With --sector, one line per hex whose system passes the filters, in hex order: the key,\n"
    "\"hex CCRR\", then the system as --find prints it; with --format json \"hex\" comes before\n"
    "the fields, with csv a first column \"hex\"; html is a page with the sector's map (every\n"
    "hex, those that fail the filters dimmed), a table and a sheet per system.\n"
    "\n"
    "An option given twice takes its last value; after -- every argument is a key.\n"
    "\n";

constexpr char kHelpAfterFilters[] =
    "\n"
    "On a terminal, a scan longer than a second shows its progress on stderr.\n"
    "Ctrl+C (SIGINT) stops with status 130 and SIGTERM with 143, even while the output waits for\n"
    "its reader: --find keeps the whole systems it printed, --census prints nothing.\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad usage, 130 interrupted,\n"
    "143 terminated.\n";

enum class Mode { Roll, Find, Census, Sector };

// Keys a census scans when --count does not say (fewer when the last key comes first).
constexpr uint64_t kCensusKeys = 1000000;

// What the command line asks for, checked and typed.
struct Request {
  Mode mode = Mode::Roll;
  Format format = Format::Text;
  std::vector<int32_t> keys;  // Roll: the keys in turn; none for the clock
  // Find, Census and Sector: what is scanned (the limit for Find only, the sector for Sector).
  Scope scope;
  int jobs = 1;
  // Html only: the catalogue whose names the pages show.
  std::string catalogueFile;  // --catalogue; empty: $ORVANE_CATALOGUE or the default place
  bool noCatalogue = false;
  bool notes = false;
};

Request readRequest(OptionSet& options, int argc, const char* const* argv) {
  Request r;
  r.scope.limit = 10;  // --limit when not given
  options.section("Output:");
  const FormatOption format(
      options,
      "text prints the trace and report; json one object for the last system, without the trace; "
      "csv a header, then one row per reported slot; html a printable page: the system's sheet "
      "with its orbit diagram, with --find every system found, with --census charts",
      {Format::Text, Format::Json, Format::Csv, Format::Html});
  bool find = false, census = false, all = false;
  options.section(
      "Searching and counting, where a key's system is the first generation of a "
      "fresh star:");
  CLI::Option* findOption = options.flag(
      {"--find",
       "print each system that passes the filters, key first, in key order; worlds are named by "
       "the slot number that the viewer's End key and orvane-render --select use; with --format "
       "json one object a line, with csv rows as above, with html one page once the search ends"},
      find);
  CLI::Option* censusOption =
      options.flag({"--census",
                    "count star classes, types, descriptions, slots, slot types, atmospheres, "
                    "water, climates, life and systems with each kind of world, over the systems "
                    "that pass the filters"},
                   census);
  options.exclude(findOption, censusOption, "--find and --census do not go together");
  int32_t from = 0;
  uint64_t count = 0;
  CLI::Option* fromOption = options.key({"--from", "first key scanned", "", "", "", "0"}, from);
  CLI::Option* countOption = options.number(
      {"--count", "keys scanned; the range may not run past " + std::to_string(KeyRange::kLastKey),
       "N", "", "", "up to the last key for --find, 1000000 for --census"},
      count, 1, KeyRange::kEveryKey);
  CLI::Option* allOption = options.flag({"--all", "every key, from " + everyKeyText()}, all);
  for (CLI::Option* o : {fromOption, countOption}) {
    options.exclude(allOption, o, "--all scans every key; leave out --from and --count");
  }
  CLI::Option* limitOption =
      options.number({"--limit", "--find stops after M systems", "M", "", "", "10"}, r.scope.limit,
                     1, UINT64_MAX / 2);
  options.require(limitOption, findOption, "--limit is for --find");
  CLI::Option* jobsOption = options.number(
      {"-j,--jobs",
       "worker threads, no more than the cores being started; the output does not depend on it",
       "N", "", "", "every core"},
      r.jobs, 1, 1024);
  options.section("The catalogue's names in html pages:");
  CatalogueOptions catalogue(options);
  catalogue.addCatalogue(
      "html pages name the systems of this catalogue (see orvane-catalogue), and show its notes "
      "with --notes");
  catalogue.addNoCatalogue("html pages leave the catalogue out");
  catalogue.addNotes("html pages show the catalogue's notes too: the game master's copy");
  const std::string sectorHeading = "Sectors, a map of neighbouring systems:";
  SectorOptions sectorOptions(options, sectorHeading);
  options.section(sectorHeading);
  bool noSheets = false;
  CLI::Option* noSheetsOption = options.flag(
      {"--no-sheets",
       "the page of --sector -f html holds the map and the table only, not a sheet per system"},
      noSheets);
  const struct {
    CLI::Option* option;
    const char* message;
  } notWithSector[] = {
      {findOption, "--find and --sector do not go together"},
      {censusOption, "--census and --sector do not go together"},
      {fromOption, "--sector takes its first key itself; leave out --from"},
      {countOption, "--sector takes its keys from --size; leave out --count"},
      {allOption, "--all and --sector do not go together"},
      {limitOption, "--limit is for --find"},
  };
  for (const auto& o : notWithSector) {
    options.exclude(o.option, sectorOptions.sectorOption(), o.message);
  }
  FilterOptions filters(options, "Filters (all given must hold):");

  const std::vector<std::string> keyTexts = options.parse(argc, argv);
  if (options.helpAsked() || options.versionAsked()) return r;
  for (const std::string& text : keyTexts) r.keys.push_back(readKey("", text));
  r.format = format.format();
  // The catalogue names systems on pages only: text, JSON and CSV stay as scripts read them.
  for (const CLI::Option* o : catalogue.options()) {
    if (OptionSet::given(o) && (r.format != Format::Html || census)) {
      throw UsageError(OptionSet::nameOf(o) +
                       " is for the pages of -f html with keys, --find or --sector");
    }
  }
  if (const std::string problem = catalogue.problem(); !problem.empty()) throw UsageError(problem);
  r.catalogueFile = catalogue.file();
  r.noCatalogue = catalogue.leftOut();
  r.notes = catalogue.notes();
  if (OptionSet::given(noSheetsOption) && (!sectorOptions.given() || r.format != Format::Html)) {
    throw UsageError("--no-sheets is for the page of --sector with -f html");
  }
  if (noSheets) r.scope.sheets = SectorSheets::LeftOut;

  if (sectorOptions.given()) {
    r.mode = Mode::Sector;
    if (!keyTexts.empty()) {
      throw UsageError("'" + keyTexts.front() +
                       "': keys are not given with --sector; its hexes hold its keys");
    }
    r.scope.sector = sectorOptions.sector();
    r.scope.filter = filters.filter();
  } else if (find || census) {
    r.mode = find ? Mode::Find : Mode::Census;
    if (!keyTexts.empty()) {
      throw UsageError("'" + keyTexts.front() + "': keys are not given with --" +
                       (find ? "find" : "census") + "; use --from and --count");
    }
  } else {
    std::vector<std::string> scanOnly;
    for (const CLI::Option* o : {fromOption, countOption, allOption, limitOption, jobsOption}) {
      if (OptionSet::given(o)) scanOnly.push_back(OptionSet::nameOf(o));
    }
    for (const std::string& name : filters.given()) scanOnly.push_back(name);
    if (!scanOnly.empty()) throw UsageError(scanOnly.front() + " needs --find or --census");
    return r;
  }
  if (!OptionSet::given(jobsOption)) r.jobs = defaultJobs();
  if (r.mode == Mode::Sector) return r;

  r.scope.filter = filters.filter();
  if (all) {
    r.scope.range = KeyRange::all();
  } else if (OptionSet::given(countOption)) {
    const uint64_t left = KeyRange::keysFrom(from);
    if (count > left) {
      throw UsageError("--count " + std::to_string(count) + " from key " + std::to_string(from) +
                       " " + pastLastKeyText() + "; at most " + std::to_string(left) +
                       (left == 1 ? " key is left" : " keys are left"));
    }
    r.scope.range = KeyRange::fromCount(from, count);
  } else {
    r.scope.range = find ? KeyRange::upToLast(from) : KeyRange::fromCount(from, kCensusKeys);
  }
  return r;
}

// The one self-updating progress line on stderr, only for a person watching a long scan.
class Progress {
 public:
  explicit Progress(uint64_t total) : total_(total), start_(Clock::now()) {}

  void update(uint64_t done) {
    if (!line_.enabled()) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    if (elapsed < 1.0 || done == 0) return;  // short scans stay silent
    const double rate = static_cast<double>(done) / elapsed;
    const double left = static_cast<double>(total_ - done) / rate;
    line_.show("%llu of %llu keys, %.1f%%, %.2f M keys/s, %.0f s left",
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
               100.0 * static_cast<double>(done) / static_cast<double>(total_), rate / 1e6, left);
  }
  // Takes the line away, before results are printed to the same terminal and at the end.
  void clear() { line_.clear(); }

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  Clock::time_point start_;
  ProgressLine line_;
};

// The catalogue whose names and notes the pages show. A catalogue the user named that cannot be
// read fails the run; the default one only costs the page its names, with a line saying why.
class PageLabels {
 public:
  bool open(const Request& r, const Printer& printer) {
    if (!printer.showsLabels() || r.noCatalogue) return true;
    notes_ = r.notes;
    CatalogueLocation location;
    std::string reason;
    if (locateCatalogue(r.catalogueFile, location, reason) &&
        catalogue_.open(location, CatalogueAccess::Read, reason)) {
      open_ = true;
      if (const std::string note = catalogue_.absentNote(); !note.empty()) {
        std::fprintf(stderr, "orvane-roll: %s; the page names no systems\n", note.c_str());
      }
      return true;
    }
    std::fprintf(stderr, "orvane-roll: %s%s\n", reason.c_str(),
                 r.catalogueFile.empty() ? "; the page names no systems" : "");
    return r.catalogueFile.empty();
  }

  // The label of `key`, or nullptr when it is not catalogued (or it cannot be read: then said
  // once, and the page goes on without names).
  const SystemLabel* of(int32_t key) {
    if (!open_) return nullptr;
    std::optional<CatalogueEntry> entry;
    std::string reason;
    if (!catalogue_.get(key, entry, reason)) {
      std::fprintf(stderr, "orvane-roll: %s; the page names no more systems\n", reason.c_str());
      open_ = false;
      return nullptr;
    }
    if (!entry) return nullptr;
    label_ = catalogueLabel(*entry, notes_);
    return &label_;
  }

 private:
  Catalogue catalogue_;
  bool open_ = false;
  bool notes_ = false;
  SystemLabel label_;
};

ScanControl scanControl(const Request& r, Progress& progress) {
  ScanControl control;
  control.jobs = r.jobs;
  control.interrupted = &SignalCatcher::flag();
  control.progress = [&progress](uint64_t done) { progress.update(done); };
  return control;
}

// The default: every generation traced, then the last system's report; or that system exported.
int rollKeys(const Request& r, const Printer& printer, PageLabels& labels) {
  // Thousands of keys print megabytes of trace: write in large blocks unless someone is watching.
  static char buffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  std::FILE* const trace = printer.showsTrace() ? stdout : nullptr;
  Star star;
  if (r.keys.empty()) {
    star.regenerate(trace);
  } else {
    for (int32_t key : r.keys) {
      if (SignalCatcher::caught()) break;
      star.regenerate(key, trace);
    }
  }
  if (SignalCatcher::caught()) return finishOutput(kProgram);
  writeText(printer.system(star, r.keys, labels.of(star.key)));
  return finishOutput(kProgram);
}

// A search or a sector: each passing system as it is found, in key order and in whole records,
// so that a signal leaves none cut. What the printer keeps for the end (a page) is one record
// too: it is written once the scan has covered its scope, and once begun, a signal lets it
// finish, so that the reader gets all of it or, when the signal came first, nothing.
int scanAndWrite(const Request& r, Printer& printer, PageLabels& labels) {
  const Scope& scope = r.scope;
  const KeyRange range = scope.sector ? scope.sector->range() : scope.range;
  const uint64_t limit = scope.sector ? scope.sector->hexCount() : scope.limit;
  Progress progress(range.count());
  const ScanControl control = scanControl(r, progress);
  RecordOutput out(STDOUT_FILENO, &SignalCatcher::flag());
  out.add(printer.header());
  const ScanEnd end = findSystems(
      range, printer.showsEverySystem() ? Filter{} : scope.filter, limit, control,
      [&](const Star& star) {
        progress.clear();
        return out.add(printer.found(star, labels.of(star.key)));
      },
      // Each chunk's matches are handed over at once: a reader (or `head`) sees them as they
      // are found, not when a block fills.
      [&] { return out.flush(); });
  progress.clear();
  if (end == ScanEnd::Interrupted || SignalCatcher::caught()) {
    return SignalCatcher::status(kInterrupted);
  }
  if (end == ScanEnd::Stopped || !out.flush()) return writeFailed(kProgram, out.error());
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  RecordOutput last(STDOUT_FILENO, nullptr);
  if (!printer.end([&](const std::string& piece) { return last.add(piece); }) || !last.flush()) {
    return writeFailed(kProgram, last.error());
  }
  return kDone;
}

int takeCensusOf(const Request& r, const Printer& printer) {
  Progress progress(r.scope.range.count());
  const ScanControl control = scanControl(r, progress);
  Tally tally;
  const ScanEnd end = takeCensus(r.scope.range, r.scope.filter, control, tally);
  progress.clear();
  if (end == ScanEnd::Interrupted) return SignalCatcher::status(kInterrupted);
  writeText(printer.census(tally));
  return finishOutput(kProgram);
}

}  // namespace

static int start(int argc, char** argv) {
  // Before any work, so that an early Ctrl+C or SIGTERM is taken as one arriving later is.
  const SignalCatcher signals;
  OptionSet options(kProgram);
  Request request;
  try {
    request = readRequest(options, argc, argv);
  } catch (const UsageError& e) {
    return usageError(kProgram, e.what(), usageLineFor(kUsage, argc, argv));
  }
  if (options.helpAsked()) {
    return printToStdout(kProgram, std::string(kUsage) + "\n" + kHelpBeforeKeys + everyKeyText() +
                                       kHelpAfterKeys + "Options:\n" + options.help() +
                                       kHelpAfterFilters);
  }
  if (options.versionAsked()) return printToStdout(kProgram, versionLine(kProgram));
  const std::unique_ptr<Printer> printer = makePrinter(request.format, request.scope);
  PageLabels labels;
  if (!labels.open(request, *printer)) return kFailed;
  switch (request.mode) {
    case Mode::Roll:
      return rollKeys(request, *printer, labels);
    case Mode::Find:
    case Mode::Sector:
      return scanAndWrite(request, *printer, labels);
    case Mode::Census:
      return takeCensusOf(request, *printer);
  }
  return kFailed;
}

int main(int argc, char** argv) {
  return orvane::runWithinMemory("orvane-roll", [&] { return start(argc, argv); });
}
