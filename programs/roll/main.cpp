// orvane-roll: rolls star systems without a window. By default it prints what the viewer prints
// at start: the trace of every generation, then the report of the last system. It also exports
// a system as JSON, CSV or an HTML page, finds keys whose systems hold what a filter asks for, and
// takes a census of many keys. main reads the command line into a Request, then runs one mode; the
// modes never see the command line. Links the generation, survey and cli libraries only.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "orvane/catalogue/catalogue.h"
#include "orvane/cli/command_line.h"
#include "orvane/cli/filter_options.h"
#include "orvane/cli/out_of_memory.h"
#include "orvane/cli/options.h"
#include "orvane/cli/progress_line.h"
#include "orvane/cli/record_output.h"
#include "orvane/cli/sector_options.h"
#include "orvane/cli/signals.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/sector_export.h"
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

constexpr char kHelpBeforeOptions[] =
    "Rolls a star system, printing every die as it falls, then the star and planet reports.\n"
    "\n"
    "  (no KEY)   the key is the clock's current second, as when the viewer starts\n"
    "  KEY ...    one star regenerated with each KEY in turn, as if the clock had shown it;\n"
    "             each generation is traced, the report is of the last system\n"
    "\n"
    "KEY is a whole number from -2147483648 to 2147483647. A star keeps whatever a generation\n"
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

// The output formats, by their --format names. A new format is a row here and a case in each
// mode that writes it.
enum class Format { Text, Json, Csv, Html };
struct FormatName {
  Format format;
  const char* name;
};
constexpr FormatName kFormats[] = {
    {Format::Text, "text"},
    {Format::Json, "json"},
    {Format::Csv, "csv"},
    {Format::Html, "html"},
};

enum class Mode { Roll, Find, Census, Sector };

// Keys a census scans when --count does not say (fewer when the last key comes first).
constexpr uint64_t kCensusKeys = 1000000;

// What the command line asks for, checked and typed.
struct Request {
  Mode mode = Mode::Roll;
  Format format = Format::Text;
  std::vector<int32_t> keys;  // Roll: the keys in turn; none for the clock
  // Find and Census:
  Filter filter;
  KeyRange range;
  uint64_t limit = 10;  // Find only
  int jobs = 1;
  // Html only: the catalogue whose names the pages show.
  std::string catalogueFile;  // --catalogue; empty: $ORVANE_CATALOGUE or the default place
  bool noCatalogue = false;
  bool notes = false;
  std::optional<Sector> sector;  // Sector only
  SectorSheets sheets = SectorSheets::Included;  // Sector's html page only
};

// "text, json or csv"
std::string formatList() {
  std::string list;
  const std::size_t n = sizeof kFormats / sizeof kFormats[0];
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) list += i + 1 == n ? " or " : ", ";
    list += kFormats[i].name;
  }
  return list;
}

Request readRequest(OptionSet& options, int argc, const char* const* argv) {
  Request r;
  std::string format = "text";
  std::vector<std::string> formatNames;
  for (const FormatName& f : kFormats) formatNames.push_back(f.name);
  options.section("Output:");
  options
      .add({"-f,--format",
            "text prints the trace and report; json one object for the last system, without "
            "the trace; csv a header, then one row per reported slot; html a printable page: "
            "the system's sheet with its orbit diagram, with --find every system found, with "
            "--census charts",
            "FORMAT", "a format: " + formatList(), formatList(), "text"},
           format)
      ->check(oneOf(formatNames, formatList()));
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
      options
          .flag({"--census",
             "count star classes, types, descriptions, slots, slot types, atmospheres, water, "
             "climates, life and systems with each kind of world, over the systems that pass "
             "the filters"},
            census)
      ->excludes(findOption);
  int32_t from = 0;
  uint64_t count = 0;
  CLI::Option* fromOption = options.key({"--from", "first key scanned", "", "", "", "0"}, from);
  CLI::Option* countOption =
      options.number({"--count", "keys scanned; the range may not run past 2147483647", "N", "", "",
                      "up to the last key for --find, 1000000 for --census"},
                     count, 1, KeyRange::kEveryKey);
  CLI::Option* allOption =
      options.flag({"--all", "every key, from -2147483648 to 2147483647"}, all)
          ->excludes(fromOption)
          ->excludes(countOption);
  CLI::Option* limitOption =
      options
          .number({"--limit", "--find stops after M systems", "M", "", "", "10"}, r.limit, 1,
                  UINT64_MAX / 2)
          ->needs(findOption);
  CLI::Option* jobsOption = options.number(
      {"-j,--jobs",
       "worker threads, no more than the cores being started; the output does not depend on it",
       "N", "", "", "every core"},
      r.jobs, 1, 1024);
  options.section("The catalogue's names in html pages:");
  CLI::Option* catalogueOption = options.add(
      {"--catalogue",
       "html pages name the systems of this catalogue (see orvane-catalogue), and show its "
       "notes with --notes",
       "FILE", "a file name", "", "$ORVANE_CATALOGUE, or else the default catalogue"},
      r.catalogueFile);
  CLI::Option* noCatalogueOption =
      options.flag({"--no-catalogue", "html pages leave the catalogue out"}, r.noCatalogue)
          ->excludes(catalogueOption);
  CLI::Option* notesOption =
      options
          .flag({"--notes", "html pages show the catalogue's notes too: the game master's copy"},
                r.notes)
          ->excludes(noCatalogueOption);
  const std::string sectorHeading = "Sectors, a map of neighbouring systems:";
  SectorOptions sectorOptions(options, sectorHeading);
  options.section(sectorHeading);
  bool noSheets = false;
  CLI::Option* noSheetsOption = options.flag(
      {"--no-sheets",
       "the page of --sector -f html holds the map and the table only, not a sheet per system"},
      noSheets);
  for (CLI::Option* o :
       {findOption, censusOption, fromOption, countOption, allOption, limitOption}) {
    o->excludes(sectorOptions.sectorOption());
  }
  FilterOptions filters(options, "Filters (all given must hold):");

  ParseRules rules;
  rules.pairs = {{"--find", "--census", "--find and --census do not go together"},
                 {"--all", "--from", "--all scans every key; leave out --from and --count"},
                 {"--all", "--count", "--all scans every key; leave out --from and --count"},
                 {"--limit", "--find", "--limit is for --find"},
                 {"--no-catalogue", "--catalogue",
                  "--catalogue and --no-catalogue do not go together"},
                 {"--notes", "--no-catalogue", "--notes and --no-catalogue do not go together"},
                 {"--find", "--sector", "--find and --sector do not go together"},
                 {"--census", "--sector", "--census and --sector do not go together"},
                 {"--from", "--sector", "--sector takes its first key itself; leave out --from"},
                 {"--count", "--sector", "--sector takes its keys from --size; leave out --count"},
                 {"--all", "--sector", "--all and --sector do not go together"},
                 {"--limit", "--sector", "--limit is for --find"},
                 SectorOptions::sizeNeedsSector()};
  const std::vector<std::string> keyTexts = options.parse(argc, argv, rules);
  if (options.helpAsked() || options.versionAsked()) return r;
  for (const std::string& text : keyTexts) r.keys.push_back(readKey("", text));
  for (const FormatName& f : kFormats) {
    if (format == f.name) r.format = f.format;
  }
  // The catalogue names systems on pages only: text, JSON and CSV stay as scripts read them.
  for (const CLI::Option* o : {catalogueOption, noCatalogueOption, notesOption}) {
    if (o->count() > 0 && (r.format != Format::Html || census)) {
      throw UsageError(o->get_name() + " is for the pages of -f html with keys, --find or --sector");
    }
  }
  if (catalogueOption->count() > 0 && r.catalogueFile.empty()) {
    throw UsageError("--catalogue needs a file name");
  }
  if (noSheetsOption->count() > 0 && (!sectorOptions.given() || r.format != Format::Html)) {
    throw UsageError("--no-sheets is for the page of --sector with -f html");
  }
  if (noSheets) r.sheets = SectorSheets::LeftOut;

  if (sectorOptions.given()) {
    r.mode = Mode::Sector;
    if (!keyTexts.empty()) {
      throw UsageError("'" + keyTexts.front() +
                       "': keys are not given with --sector; its hexes hold its keys");
    }
    r.sector = sectorOptions.sector();
    r.filter = filters.filter();
  } else if (find || census) {
    r.mode = find ? Mode::Find : Mode::Census;
    if (!keyTexts.empty()) {
      throw UsageError("'" + keyTexts.front() + "': keys are not given with --" +
                       (find ? "find" : "census") + "; use --from and --count");
    }
  } else {
    std::vector<std::string> scanOnly;
    for (const CLI::Option* o : {fromOption, countOption, allOption, limitOption, jobsOption}) {
      if (o->count() > 0) scanOnly.push_back(o->get_name());
    }
    for (const std::string& name : filters.given()) scanOnly.push_back(name);
    if (!scanOnly.empty()) throw UsageError(scanOnly.front() + " needs --find or --census");
    return r;
  }
  if (jobsOption->count() == 0) r.jobs = defaultJobs();
  if (r.mode == Mode::Sector) return r;

  r.filter = filters.filter();
  if (all) {
    r.range = KeyRange::all();
  } else if (countOption->count() > 0) {
    const uint64_t left = KeyRange::keysFrom(from);
    if (count > left) {
      throw UsageError("--count " + std::to_string(count) + " from key " + std::to_string(from) +
                       " runs past the last key, 2147483647; at most " + std::to_string(left) +
                       (left == 1 ? " key is left" : " keys are left"));
    }
    r.range = KeyRange::fromCount(from, count);
  } else {
    r.range = find ? KeyRange::upToLast(from) : KeyRange::fromCount(from, kCensusKeys);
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
  bool open(const Request& r) {
    if (r.format != Format::Html || r.noCatalogue) return true;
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
    label_.name = entry->name;
    label_.tags = entry->tags;
    label_.notes.reset();
    if (notes_) label_.notes = entry->notes;
    return &label_;
  }

 private:
  Catalogue catalogue_;
  bool open_ = false;
  bool notes_ = false;
  SystemLabel label_;
};

bool writeText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int writeFailed(int error) {
  std::fprintf(stderr, "orvane-roll: could not write the output: %s\n", std::strerror(error));
  return kFailed;
}

// Standard output finished; a signal that cut it short wins over the failed write it caused.
int finishOutput() {
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
  const int error = errno;
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  return failed ? writeFailed(error) : kDone;
}

ScanControl scanControl(const Request& r, Progress& progress) {
  ScanControl control;
  control.jobs = r.jobs;
  control.interrupted = &SignalCatcher::flag();
  control.progress = [&progress](uint64_t done) { progress.update(done); };
  return control;
}

// The default: every generation traced, then the last system's report; or that system exported.
int rollKeys(const Request& r, PageLabels& labels) {
  // Thousands of keys print megabytes of trace: write in large blocks unless someone is watching.
  static char buffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  const bool traced = r.format == Format::Text;
  Star star;
  if (r.keys.empty()) {
    star.regenerate(traced ? stdout : nullptr);
  } else {
    for (int32_t key : r.keys) {
      if (SignalCatcher::caught()) break;
      star.regenerate(key, traced ? stdout : nullptr);
    }
  }
  if (SignalCatcher::caught()) return finishOutput();
  switch (r.format) {
    case Format::Text:
      star.printReport(stdout);
      break;
    case Format::Json:
      writeText(systemJson(star).dump() + "\n");
      break;
    case Format::Csv:
      writeText(csvHeader() + csvRows(star));
      break;
    case Format::Html:
      writeText(htmlSheet(star, r.keys, labels.of(star.key)));
      break;
  }
  return finishOutput();
}

// A search's page on standard output, piece by piece. The page is one record: once it has begun,
// a signal lets it finish, so that the reader gets all of it or, when the signal came first,
// nothing.
int writePage(const HtmlFindPage& page) {
  if (SignalCatcher::caught()) return SignalCatcher::status(kInterrupted);
  RecordOutput out(STDOUT_FILENO, nullptr);
  if (!page.write([&](const std::string& piece) { return out.add(piece); }) || !out.flush()) {
    return writeFailed(out.error());
  }
  return kDone;
}

// Each passing system as it is found, in key order, in whole records: a signal leaves none cut.
int findKeys(const Request& r, PageLabels& labels) {
  Progress progress(r.range.count());
  const ScanControl control = scanControl(r, progress);
  RecordOutput out(STDOUT_FILENO, &SignalCatcher::flag());
  if (r.format == Format::Csv) out.add(csvHeader());
  // A page's summary comes first, so the page is written once the search ends; until then it
  // holds only the keys found.
  HtmlFindPage page(r.range, r.filter, r.limit);
  const ScanEnd end = findSystems(
      r.range, r.filter, r.limit, control,
      [&](const Star& star) {
        progress.clear();
        switch (r.format) {
          case Format::Text:
            return out.add(summaryLine(star, r.filter) + "\n");
          case Format::Json:
            return out.add(systemJson(star).dump() + "\n");
          case Format::Csv:
            return out.add(csvRows(star));
          case Format::Html:
            page.add(star.key, labels.of(star.key));
            return true;
        }
        return false;
      },
      // Each chunk's matches are handed over at once: a reader (or `head`) sees them as they
      // are found, not when a block fills.
      [&] { return out.flush(); });
  progress.clear();
  if (end == ScanEnd::Interrupted || SignalCatcher::caught()) {
    return SignalCatcher::status(kInterrupted);
  }
  if (end == ScanEnd::Stopped || !out.flush()) return writeFailed(out.error());
  if (r.format == Format::Html) return writePage(page);
  return kDone;
}

// Each hex whose system passes, in hex order and whole records, as findKeys writes a match. The
// page's map shows every hex, so for it every system is rolled and the filter marks them.
int rollSector(const Request& r, PageLabels& labels) {
  const Sector& sector = *r.sector;
  Progress progress(sector.hexCount());
  const ScanControl control = scanControl(r, progress);
  RecordOutput out(STDOUT_FILENO, &SignalCatcher::flag());
  if (r.format == Format::Csv) out.add(sectorCsvHeader());
  HtmlSectorPage page(sector, r.filter, r.sheets);
  const bool everyHex = r.format == Format::Html;
  const ScanEnd end = findSystems(
      sector.range(), everyHex ? Filter{} : r.filter, sector.hexCount(), control,
      [&](const Star& star) {
        progress.clear();
        const Hex hex = *sector.hexOf(star.key);
        switch (r.format) {
          case Format::Text:
            return out.add(sectorLine(hex, star, r.filter) + "\n");
          case Format::Json:
            return out.add(sectorJson(hex, star).dump() + "\n");
          case Format::Csv:
            return out.add(sectorCsvRows(hex, star));
          case Format::Html:
            page.add(star, labels.of(star.key));
            return true;
        }
        return false;
      },
      [&] { return out.flush(); });
  progress.clear();
  if (end == ScanEnd::Interrupted || SignalCatcher::caught()) {
    return SignalCatcher::status(kInterrupted);
  }
  if (r.format == Format::Html && end == ScanEnd::Complete) out.add(page.page());
  if (end == ScanEnd::Stopped || !out.flush()) return writeFailed(out.error());
  return kDone;
}

int takeCensusOf(const Request& r) {
  Progress progress(r.range.count());
  const ScanControl control = scanControl(r, progress);
  Tally tally;
  const ScanEnd end = takeCensus(r.range, r.filter, control, tally);
  progress.clear();
  if (end == ScanEnd::Interrupted) return SignalCatcher::status(kInterrupted);
  switch (r.format) {
    case Format::Text:
      writeText(censusText(tally));
      break;
    case Format::Json:
      writeText(censusJson(tally).dump(2) + "\n");
      break;
    case Format::Csv:
      writeText(censusCsv(tally));
      break;
    case Format::Html:
      writeText(htmlCensusPage(tally, r.range, r.filter));
      break;
  }
  return finishOutput();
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
    return printToStdout(kProgram, std::string(kUsage) + "\n" + kHelpBeforeOptions + "Options:\n" +
                                       options.help() + kHelpAfterFilters);
  }
  if (options.versionAsked()) return printToStdout(kProgram, versionLine(kProgram));
  PageLabels labels;
  if (!labels.open(request)) return kFailed;
  switch (request.mode) {
    case Mode::Roll:
      return rollKeys(request, labels);
    case Mode::Find:
      return findKeys(request, labels);
    case Mode::Census:
      return takeCensusOf(request);
    case Mode::Sector:
      return rollSector(request, labels);
  }
  return kFailed;
}

int main(int argc, char** argv) {
  return orvane::runWithinMemory("orvane-roll", [&] { return start(argc, argv); });
}
