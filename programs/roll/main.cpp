// orvane-roll: rolls star systems without a window. By default it prints what the viewer prints
// at start: the trace of every generation, then the report of the last system. It also exports
// a system as JSON or CSV, finds keys whose systems hold what a filter asks for, and takes a
// census of many keys. Links the generation and survey libraries only.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvane/generation/key_text.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/worlds.h"

namespace {

using namespace orvane;
using namespace orvane::survey;

constexpr char kUsage[] =
    "usage: orvane-roll [KEY ...]\n"
    "       orvane-roll --format json|csv|html [KEY ...]\n"
    "       orvane-roll --find [FILTER ...] [--from KEY] [--count N | --all] [--limit M]\n"
    "       orvane-roll --census [FILTER ...] [--from KEY] [--count N | --all]\n";

constexpr char kHelp[] =
    "Rolls a star system, printing every die as it falls, then the star and planet reports.\n"
    "\n"
    "  (no KEY)   the key is the clock's current second, as when the viewer starts\n"
    "  KEY ...    one star regenerated with each KEY in turn, as if the clock had shown it;\n"
    "             each generation is traced, the report is of the last system\n"
    "  --help     this text\n"
    "  --version  the program's name and version\n"
    "\n"
    "KEY is a whole number from -2147483648 to 2147483647. A star keeps whatever a generation\n"
    "does not roll, so a list of keys replays a viewer session that regenerated at those keys.\n"
    "\n"
    "Output:\n"
    "  -f, --format FORMAT  text (the default: trace and report), json (one object for the last\n"
    "                       system, no trace), csv (a header, then one row per reported slot)\n"
    "                       or html (a printable page: the system's sheet with its orbit\n"
    "                       diagram; with --find, every system found; with --census, charts)\n"
    "\n"
    "Searching and counting, where a key's system is the first generation of a fresh star:\n"
    "  --find         print each system that passes the filters, key first, in key order;\n"
    "                 with --format json one object a line, with csv rows as above, with\n"
    "                 html one page once the search ends\n"
    "  --census       count star classes, types, descriptions, slots, slot types,\n"
    "                 atmospheres, water, climates, life and systems with each kind of world,\n"
    "                 over the systems that pass the filters\n"
    "  --from KEY     first key scanned (default 0)\n"
    "  --count N      keys scanned (default: up to the last key for --find, 1000000 for\n"
    "                 --census); the range may not run past 2147483647\n"
    "  --all          every key, from -2147483648 to 2147483647\n"
    "  --limit M      --find stops after M systems (default 10)\n"
    "  -j, --jobs N   worker threads (default: every core); the output does not depend on it\n"
    "\n"
    "Filters (all given must hold):\n"
    "  --class LETTERS     the star's class is one of LETTERS, e.g. GK (of OBFGKMNCP)\n"
    "  --stellar-type LIST the stellar type is one of LIST, e.g. 4,5\n"
    "  --min-slots N       at least N reported slots\n"
    "A world is a reported slot that meets every world condition given:\n"
    "  --type TYPE   rock, gas, asteroid or empty\n"
    "  --ecosphere   in the stellar ecosphere\n"
    "  --oxygen      an oxygen/nitrogen atmosphere\n"
    "  --water       water from arid to ocean world\n"
    "  --temperate   a cool, plain or warm temperate climate\n"
    "  --life        proto-organisms up to highly evolved life\n"
    "  --sentient    sentient beings\n"
    "  --earthlike   a rock planet in the ecosphere with oxygen, water and a temperate climate\n"
    "  --min-worlds N  at least N worlds (default 1 when a world condition is given)\n"
    "\n"
    "Ctrl+C stops a scan with status 130: --find keeps what it printed, --census prints nothing.\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad usage, 130 interrupted.\n";

constexpr char kClassLetters[] = "OBFGKMNCP";
constexpr int64_t kFirstKey = INT32_MIN;
constexpr int64_t kLastKey = INT32_MAX;
constexpr uint64_t kAllKeys = uint64_t{1} << 32;

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT handler sets it");

extern "C" void onInterrupt(int) { gInterrupted.store(true, std::memory_order_relaxed); }

// Thrown for bad usage; main prints it with the usage and exits 2.
struct UsageError {
  std::string message;
};

// "-5" is a key; "-x", "--x" and the like are options.
bool looksLikeOption(const std::string& text) {
  return text.size() > 1 && text[0] == '-' && (text[1] < '0' || text[1] > '9');
}

// A whole decimal number from lo to hi, nothing before or after.
uint64_t parseCount(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi) {
  uint64_t value = 0;
  bool ok = !text.empty() && text.size() <= 20;
  for (char c : text) {
    if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) {
      ok = false;
      break;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!ok || value < lo || value > hi) {
    throw UsageError{option + " '" + text + "' is not a whole number from " + std::to_string(lo) +
                     " to " + std::to_string(hi)};
  }
  return value;
}

struct Options {
  std::vector<std::string> keyTexts;
  std::string format = "text";
  bool find = false;
  bool census = false;
  std::string from, count, limit, jobs;
  bool all = false;
  std::string classes, stellarTypes, minSlots, type, minWorlds;
  bool ecosphere = false, oxygen = false, water = false, temperate = false, life = false,
       sentient = false, earthlike = false;
  bool help = false, version = false;
};

enum class Format { Text, Json, Csv, Html };

Format parseFormat(const std::string& text) {
  if (text == "text") return Format::Text;
  if (text == "json") return Format::Json;
  if (text == "csv") return Format::Csv;
  if (text == "html") return Format::Html;
  throw UsageError{"unknown --format '" + text + "'; it is text, json, csv or html"};
}

Filter parseFilter(const Options& o, CLI::App& app) {
  Filter f;
  if (app.count("--class") > 0) {
    if (o.classes.empty()) throw UsageError{"--class '' names no class; give letters of OBFGKMNCP"};
    for (char c : o.classes) {
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (std::strchr(kClassLetters, upper) == nullptr || upper == '\0') {
        throw UsageError{"--class '" + o.classes + "': '" + std::string(1, c) +
                         "' is not a star class; the classes are OBFGKMNCP"};
      }
      f.classes += upper;
    }
  }
  if (app.count("--stellar-type") > 0) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = o.stellarTypes.find(',', start);
      const std::string item = o.stellarTypes.substr(start, comma - start);
      f.stellarTypes.push_back(static_cast<int32_t>(
          parseCount("--stellar-type", item.empty() ? o.stellarTypes : item, 1, 5)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (app.count("--min-slots") > 0) {
    f.minSlots = static_cast<int32_t>(parseCount("--min-slots", o.minSlots, 0, 1000));
  }
  if (app.count("--type") > 0) {
    for (const TypeName& t : kTypeNames) {
      if (o.type == t.name) f.type = t.type;
    }
    if (f.type < 0) {
      throw UsageError{"unknown --type '" + o.type + "'; it is rock, gas, asteroid or empty"};
    }
    f.countWorlds = true;
  }
  const std::pair<bool, Trait> conditions[] = {{o.life, kLife},           {o.sentient, kSentient},
                                               {o.oxygen, kOxygen},       {o.water, kWater},
                                               {o.temperate, kTemperate}, {o.ecosphere, kEcosphere},
                                               {o.earthlike, kEarthlike}};
  for (const auto& [given, trait] : conditions) {
    if (given) {
      f.traits |= trait;
      f.countWorlds = true;
    }
  }
  if (app.count("--min-worlds") > 0) {
    f.minWorlds = static_cast<int32_t>(parseCount("--min-worlds", o.minWorlds, 0, 1000));
    f.countWorlds = true;
  }
  return f;
}

// The one self-updating progress line on stderr, only for a person watching a long scan.
class Progress {
 public:
  explicit Progress(uint64_t total)
      : total_(total), enabled_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}
  ~Progress() { clear(); }

  void update(uint64_t done) {
    if (!enabled_) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    if (elapsed < 1.0 || done == 0) return;  // short scans stay silent
    const double rate = static_cast<double>(done) / elapsed;
    const double left = static_cast<double>(total_ - done) / rate;
    std::fprintf(stderr, "\r%llu of %llu keys, %.1f%%, %.2f M keys/s, %.0f s left\033[K",
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
                 100.0 * static_cast<double>(done) / static_cast<double>(total_), rate / 1e6, left);
    std::fflush(stderr);
    shown_ = true;
  }
  // Takes the line away, before results are printed to the same terminal and at the end.
  void clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_;
};

bool writeText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int writeFailed() {
  std::fprintf(stderr, "orvane-roll: could not write the output: %s\n", std::strerror(errno));
  return 1;
}

int finishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return writeFailed();
  return 0;
}

int exportSystem(const Star& star, Format format, const std::vector<int32_t>& keys) {
  if (format == Format::Html) {
    writeText(htmlSheet(star, keys));
  } else if (format == Format::Json) {
    writeText(systemJson(star).dump() + "\n");
  } else {
    writeText(csvHeader() + csvRows(star));
  }
  return finishOutput();
}

int scan(const Options& o, CLI::App& app, Format format) {
  Filter filter = parseFilter(o, app);
  KeyRange range;
  if (o.all) {
    if (app.count("--from") > 0 || app.count("--count") > 0) {
      throw UsageError{"--all scans every key; leave out --from and --count"};
    }
    range = {kFirstKey, kAllKeys};
  } else {
    if (app.count("--from") > 0) {
      int32_t from = 0;
      if (!parseKey(o.from.c_str(), from)) {
        throw UsageError{"--from '" + o.from +
                         "' is not a key; a key is a whole number from -2147483648 to 2147483647"};
      }
      range.first = from;
    }
    const uint64_t left = static_cast<uint64_t>(kLastKey - range.first + 1);
    if (app.count("--count") > 0) {
      range.count = parseCount("--count", o.count, 1, kAllKeys);
      if (range.count > left) {
        throw UsageError{"--count " + o.count + " from key " + std::to_string(range.first) +
                         " runs past the last key, 2147483647; at most " + std::to_string(left) +
                         (left == 1 ? " key is left" : " keys are left")};
      }
    } else {
      range.count = o.find ? left : std::min<uint64_t>(1000000, left);
    }
  }
  uint64_t limit = 10;
  if (app.count("--limit") > 0) {
    if (!o.find) throw UsageError{"--limit is for --find"};
    limit = parseCount("--limit", o.limit, 1, UINT64_MAX / 2);
  }
  ScanControl control;
  const unsigned cores = std::thread::hardware_concurrency();
  control.jobs = cores > 0 ? static_cast<int>(cores) : 1;
  if (app.count("--jobs") > 0)
    control.jobs = static_cast<int>(parseCount("--jobs", o.jobs, 1, 1024));
  control.interrupted = &gInterrupted;

  struct sigaction action {};
  action.sa_handler = onInterrupt;
  // Restarted, so that a write blocked on a full pipe is not cut short into a failed write.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  Progress progress(range.count);
  control.progress = [&](uint64_t done) { progress.update(done); };

  if (o.find) {
    if (format == Format::Csv && !writeText(csvHeader())) return writeFailed();
    // A page's summary comes first, so the page is written once the search ends.
    HtmlFindPage page(range, filter);
    const ScanEnd end = findSystems(
        range, filter, limit, control,
        [&](const Star& star) {
          progress.clear();
          std::string text;
          if (format == Format::Text) text = summaryLine(star, filter) + "\n";
          if (format == Format::Json) text = systemJson(star).dump() + "\n";
          if (format == Format::Csv) text = csvRows(star);
          if (format == Format::Html) page.add(star);
          return writeText(text);
        },
        [] {
          // Each chunk's matches are handed over at once: a reader (or `head`) sees them as they
          // are found, not when a block fills.
          return std::fflush(stdout) == 0;
        });
    progress.clear();
    // Ctrl+C wins over whatever the write it fell into made of it.
    if (end == ScanEnd::Interrupted || gInterrupted.load()) {
      std::fflush(stdout);
      return 130;
    }
    if (end == ScanEnd::Stopped) return writeFailed();
    if (format == Format::Html && !writeText(page.page())) return writeFailed();
    return finishOutput();
  }

  Tally tally;
  const ScanEnd end = takeCensus(range, filter, control, tally);
  progress.clear();
  if (end == ScanEnd::Interrupted) return 130;
  if (format == Format::Text) writeText(censusText(tally));
  if (format == Format::Json) writeText(censusJson(tally).dump(2) + "\n");
  if (format == Format::Csv) writeText(censusCsv(tally));
  if (format == Format::Html) writeText(htmlCensusPage(tally, range, filter));
  return finishOutput();
}

int run(int argc, char** argv) {
  Options o;
  CLI::App app{"orvane-roll"};
  app.set_help_flag();
  app.allow_extras();
  app.add_flag("--help", o.help);
  app.add_flag("--version", o.version);
  app.add_option("-f,--format", o.format);
  app.add_flag("--find", o.find);
  app.add_flag("--census", o.census);
  app.add_option("--from", o.from);
  app.add_option("--count", o.count);
  app.add_flag("--all", o.all);
  app.add_option("--limit", o.limit);
  app.add_option("-j,--jobs", o.jobs);
  app.add_option("--class", o.classes);
  app.add_option("--stellar-type", o.stellarTypes);
  app.add_option("--min-slots", o.minSlots);
  app.add_option("--type", o.type);
  app.add_flag("--ecosphere", o.ecosphere);
  app.add_flag("--oxygen", o.oxygen);
  app.add_flag("--water", o.water);
  app.add_flag("--temperate", o.temperate);
  app.add_flag("--life", o.life);
  app.add_flag("--sentient", o.sentient);
  app.add_flag("--earthlike", o.earthlike);
  app.add_option("--min-worlds", o.minWorlds);
  app.add_option("keys", o.keyTexts);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    throw UsageError{e.what()};
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return std::fclose(stdout) == 0 ? 0 : 1;
  }
  if (o.version) {
    std::puts("orvane-roll " ORVANE_VERSION);
    return std::fclose(stdout) == 0 ? 0 : 1;
  }
  for (const std::string& extra : app.remaining()) {
    if (looksLikeOption(extra)) throw UsageError{"unknown option '" + extra + "'; see --help"};
    o.keyTexts.push_back(extra);
  }
  std::vector<int32_t> keys;
  for (const std::string& text : o.keyTexts) {
    int32_t key = 0;
    if (!parseKey(text.c_str(), key)) {
      throw UsageError{"'" + text +
                       "' is not a key; a key is a whole number from -2147483648 to 2147483647"};
    }
    keys.push_back(key);
  }
  const Format format = parseFormat(o.format);

  if (o.find && o.census) throw UsageError{"--find and --census do not go together"};
  if (o.find || o.census) {
    if (!keys.empty()) {
      throw UsageError{"'" + o.keyTexts.front() + "': keys are not given with --" +
                       (o.find ? "find" : "census") + "; use --from and --count"};
    }
    return scan(o, app, format);
  }
  for (const char* option :
       {"--from", "--count", "--all", "--limit", "--jobs", "--class", "--stellar-type",
        "--min-slots", "--type", "--ecosphere", "--oxygen", "--water", "--temperate", "--life",
        "--sentient", "--earthlike", "--min-worlds"}) {
    if (app.count(option) > 0) throw UsageError{std::string(option) + " needs --find or --census"};
  }

  // Thousands of keys print megabytes of trace: write in large blocks unless someone is watching.
  static char buffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  const bool traced = format == Format::Text;
  Star star;
  if (keys.empty()) {
    star.regenerate(traced ? stdout : nullptr);
  } else {
    for (int32_t key : keys) star.regenerate(key, traced ? stdout : nullptr);
  }
  if (!traced) return exportSystem(star, format, keys);
  star.printReport(stdout);
  return finishOutput();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "orvane-roll: %s\n", e.message.c_str());
    std::fputs("usage: orvane-roll [KEY ...]\n", stderr);
    return 2;
  }
}
