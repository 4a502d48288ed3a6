// orvane-roll as users run it: its real stdout, stderr and exit status.
// The golden file is regenerated with:
//   build/orvane-roll 1765500179 > tests/golden/roll_1765500179.txt
// and the diff reviewed like code (never edited by hand).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "files.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "process.h"

namespace orvane {
namespace {

using test_support::capture;
using test_support::Child;
using test_support::collect;
using test_support::Collected;
using test_support::KeepOut;
using test_support::Launch;
using test_support::Pipe;
using test_support::readFile;
using test_support::waitUntil;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// When a signal is sent to the program, if one is: once it catches SIGINT and SIGTERM (its
// handlers are in place), and, with `afterALine`, once a whole line of output has arrived.
struct SignalAt {
  int signal = 0;  // 0: none
  bool afterALine = false;
};

// Whether process `pid` has handlers for SIGINT and SIGTERM, as /proc shows them.
bool catchesSignals(pid_t pid) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    const unsigned long long both = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
    return (mask & both) == both;
  }
  return false;
}

Launch rollWith(const std::vector<std::string>& args) {
  Launch launch;
  launch.args = {ORVANE_ROLL_PATH};
  launch.args.insert(launch.args.end(), args.begin(), args.end());
  return launch;
}

// The outcome of a run: its exit status, or -1 when a signal killed it (a program that catches
// a signal exits with a status of its own).
Outcome outcomeOf(const Collected& got) {
  return {got.signal != 0 ? -1 : got.status, got.out, got.err};
}

// Runs orvane-roll; its stdout goes to `stdoutPath` instead of the pipe when one is given.
Outcome runRoll(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
                SignalAt signalAt = {}) {
  Launch launch = rollWith(args);
  std::function<bool(Child&, const Collected&)> watch;
  if (signalAt.signal != 0) {
    watch = [signalAt](Child& child, const Collected& got) {
      if (!catchesSignals(child.pid())) return false;
      if (signalAt.afterALine && got.out.find('\n') == std::string::npos) return false;
      child.kill(signalAt.signal);
      return true;
    };
  }
  Collected got;
  if (stdoutPath != nullptr) {
    // Opened as it is (no truncation): a device such as /dev/full.
    const int fd = open(stdoutPath, O_WRONLY | O_CLOEXEC);
    if (fd < 0) ADD_FAILURE() << "cannot open " << stdoutPath;
    launch.fds[1] = fd;
    got = collect(launch, watch);
    close(fd);
  } else {
    got = collect(launch, watch);
  }
  const Outcome run = outcomeOf(got);
  if (got.status == -1) ADD_FAILURE() << "could not start " << ORVANE_ROLL_PATH;
  return run;
}

std::string libraryOutput(const std::vector<int32_t>& keys) {
  return capture([&](std::FILE* f) {
    Star star;
    for (int32_t key : keys) star.regenerate(key, f);
    star.printReport(f);
  });
}

TEST(RollCli, GoodKeysPrintTracesThenOneReport) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int32_t> keys;
  };
  const Case cases[] = {
      {{"1"}, {1}},
      {{"+1"}, {1}},
      {{"-2147483648"}, {-2147483647 - 1}},
      {{"2147483647"}, {2147483647}},
      {{"0"}, {0}},
      {{"1765500179", "1149249861"}, {1765500179, 1149249861}},
      {{"1149249953", "1149249953", "1"}, {1149249953, 1149249953, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Outcome run = runRoll(c.args);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(libraryOutput(c.keys), run.out);
  }
  EXPECT_EQ(0u, runRoll({"1"}).out.find("      42\n Rolled 1D100 OE total = 42\n"));
}

TEST(RollCli, WithoutKeysTheClockGivesTheKey) {
  const long before = static_cast<long>(std::time(nullptr));
  Outcome run = runRoll({});
  const long after = static_cast<long>(std::time(nullptr));
  EXPECT_EQ(0, run.exitCode);
  const std::string::size_type at = run.out.find("\n   key = ");
  ASSERT_NE(std::string::npos, at);
  const long key = std::stol(run.out.substr(at + 10));
  EXPECT_LE(before, key);
  EXPECT_GE(after, key);
  EXPECT_EQ(libraryOutput({static_cast<int32_t>(key)}), run.out);
}

TEST(RollCli, BadArgumentsAreRejectedBeforeAnythingIsPrinted) {
  const std::vector<std::vector<std::string>> cases = {
      {"abc"},
      {"12x"},
      {""},
      {"2147483648"},
      {"-2147483649"},
      {"99999999999999999999"},
      {"--frobnicate"},
      {"-x"},
      {"+"},
      {"-"},
      {" 1"},
      {"1 "},
      {"0x10"},
      {"1.5"},
      {"1", "2", "x"},
  };
  for (const auto& args : cases) {
    const std::string bad = args.back();
    SCOPED_TRACE("'" + bad + "'");
    Outcome run = runRoll(args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("'" + bad + "'")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("usage: orvane-roll [KEY ...]\n")) << run.err;
  }
  EXPECT_NE(std::string::npos, runRoll({"--frobnicate"}).err.find("unknown option"));
}

// A bad key and an unknown option read the same in every program: the program's name, the
// option, then one sentence.
TEST(RollCli, BadKeysAndUnknownOptionsUseTheSharedSentences) {
  const std::string notAKey =
      "'x' is not a key; a key is a whole number from -2147483648 to 2147483647";
  struct Case {
    std::string expected;  // the first line on stderr
    std::vector<std::string> args;
    std::string usage = "orvane-roll [KEY ...]";  // the form used, on the line after
  };
  const Case cases[] = {
      {"orvane-roll: " + notAKey, {"x"}},
      {"orvane-roll: --from " + notAKey,
       {"--census", "--from", "x"},
       "orvane-roll --census [FILTER ...] [--from KEY] [--count N | --all]"},
      {"orvane-roll: --from " + notAKey,
       {"--find", "--from", "x"},
       "orvane-roll --find [FILTER ...] [--from KEY] [--count N | --all] [--limit M]"},
      {"orvane-roll: unknown option '--frobnicate'; see --help", {"--frobnicate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const Outcome run = runRoll(c.args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ(c.expected + "\nusage: " + c.usage + "\n", run.err);
  }
}

TEST(RollCli, HelpGoesToStdout) {
  Outcome run = runRoll({"--help"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(0u, run.out.find("usage: orvane-roll [KEY ...]\n"));
  EXPECT_EQ("", run.err);
}

TEST(RollCli, AFailedWriteIsAnError) {
  Outcome run = runRoll({"1", "2", "3"}, "/dev/full");
  EXPECT_EQ(1, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("could not write")) << run.err;
}

TEST(RollCli, RichSystemMatchesTheGolden) {
  const std::string golden = readFile(ORVANE_GOLDEN_DIR "/roll_1765500179.txt");
  ASSERT_FALSE(golden.empty())
      << "missing golden file; regenerate it as the comment at the top says";
  Outcome run = runRoll({"1765500179"});
  EXPECT_EQ(0, run.exitCode);

  std::istringstream expected(golden), actual(run.out);
  std::string want, got;
  for (int line = 1;; ++line) {
    const bool moreWanted = static_cast<bool>(std::getline(expected, want));
    const bool moreGot = static_cast<bool>(std::getline(actual, got));
    if (!moreWanted && !moreGot) break;
    ASSERT_TRUE(moreWanted && moreGot && want == got)
        << "first difference at line " << line << "\n  golden: " << (moreWanted ? want : "<end>")
        << "\n  output: " << (moreGot ? got : "<end>");
  }
  EXPECT_EQ(golden, run.out);  // also catches a differing final line feed
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(RollCliExport, JsonAndCsvDescribeTheLastSystemWithoutTrace) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int32_t> keys;
  };
  const Case cases[] = {
      {{"-f", "json", "1765500179"}, {1765500179}},
      {{"--format", "csv", "1765500179"}, {1765500179}},
      {{"--format=json", "-5"}, {-5}},
      {{"-f", "csv", "1149249861"}, {1149249861}},
      // A replay carries over what the phenomenon does not roll, as the text report does.
      {{"1765500179", "1149249861", "-f", "json"}, {1765500179, 1149249861}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
    Star star;
    for (int32_t key : c.keys) star.regenerate(key, nullptr);
    const bool json = std::find(c.args.begin(), c.args.end(), "csv") == c.args.end();
    Outcome run = runRoll(c.args);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(
        json ? systemJson(star).dump() + "\n" : csvHeader() + csvRows(star),
        run.out);
  }
}

// The pages are the library's, for the system, search or census the options describe.
TEST(RollCliExport, HtmlPagesAreTheLibrarysForWhatTheOptionsAsk) {
  Star replayed;
  replayed.regenerate(5, nullptr);
  replayed.regenerate(1765500179, nullptr);
  Star fresh;
  fresh.rollFresh(1149249861);

  Filter tenSlots;
  tenSlots.minSlots = 10;
  HtmlFindPage found(KeyRange::upToLast(0), tenSlots, 2);
  for (int32_t key : {45, 74}) {
    found.add(key);
  }

  Filter gk;
  gk.classes = "GK";
  Tally tally;
  ASSERT_EQ(ScanEnd::Complete,
            takeCensus(KeyRange::fromCount(-100, 3000), gk, ScanControl{}, tally));

  struct Case {
    std::vector<std::string> args;
    std::string page;
  };
  const Case cases[] = {
      {{"-f", "html", "5", "1765500179"}, htmlSheet(replayed, {5, 1765500179})},
      {{"--format=html", "1149249861"}, htmlSheet(fresh, {1149249861})},
      {{"--find", "--min-slots", "10", "--limit", "2", "-f", "html"}, found.page()},
      {{"--census", "--class", "gk", "--from", "-100", "--count", "3000", "-f", "html", "-j", "2"},
       htmlCensusPage(tally, KeyRange::fromCount(-100, 3000), gk)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Outcome run = runRoll(c.args);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(run.out == c.page) << run.out.substr(0, 400);
    Outcome full = runRoll(c.args, "/dev/full");
    EXPECT_EQ(1, full.exitCode);
    EXPECT_NE(std::string::npos, full.err.find("could not write")) << full.err;
  }
}

TEST(RollCliScan, BadScanArgumentsExitTwoWithNothingOnStdout) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the part of the message that names what is wrong
  };
  const Case cases[] = {
      {{"--find", "--census"}, "--census"},
      {{"--find", "5"}, "'5'"},
      {{"--census", "-7"}, "'-7'"},
      {{"--format", "xml"}, "'xml'"},
      {{"-f", "json", "--find", "--format", "yaml"}, ""},
      {{"--find", "--type", "moon"}, "'moon'"},
      {{"--find", "--class", ""}, "--class"},
      {{"--find", "--class", "GQ"}, "'Q'"},
      {{"--find", "--stellar-type", "6"}, "'6'"},
      {{"--find", "--stellar-type", "1,,2"}, "--stellar-type"},
      {{"--find", "--min-slots", "-1"}, "--min-slots"},
      {{"--find", "--min-worlds", "x"}, "'x'"},
      {{"--find", "--from", "2147483648"}, "'2147483648'"},
      {{"--find", "--from", "1e3"}, "'1e3'"},
      {{"--census", "--count", "0"}, "'0'"},
      {{"--census", "--count", "4294967297"}, "'4294967297'"},
      {{"--census", "--count", "12abc"}, "'12abc'"},
      {{"--census", "--from", "2147483000", "--count", "1000"}, "last key"},
      {{"--find", "--from", "-2147483648", "--count", "4294967296", "--limit", "1"}, ""},
      {{"--find", "--all", "--from", "0"}, "--all"},
      {{"--census", "--limit", "3"}, "--limit"},
      {{"--find", "--limit", "0"}, "'0'"},
      {{"--find", "--jobs", "0"}, "'0'"},
      {{"--census", "-j", "many"}, "'many'"},
      {{"--class", "G"}, "--class"},
      {{"--earthlike", "1"}, "--earthlike"},
      {{"--find", "--bogus"}, "'--bogus'"},
      {{"--find", "--from"}, "--from"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // The one range that fits exactly is valid: it must start scanning, not be refused.
    if (std::string(c.named).empty() && c.args.back() == "1") {
      Outcome run = runRoll(c.args);
      EXPECT_EQ(0, run.exitCode) << run.err;
      continue;
    }
    Outcome run = runRoll(c.args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find(c.named)) << run.err;
    EXPECT_EQ(2u, lines(run.err).size()) << "one line naming the problem, then the usage";
  }
}

TEST(RollCliScan, OutputIsTheSameWhateverTheJobs) {
  const std::vector<std::vector<std::string>> scans = {
      {"--find", "--life", "--from", "-90000", "--count", "60000", "--limit", "1000"},
      {"--find", "--class", "FG", "--min-slots", "8", "--from", "-90000", "--count", "60000",
       "--limit", "1000", "-f", "json"},
      {"--find", "--type", "gas", "--min-worlds", "4", "--count", "30000", "--limit", "50", "-f",
       "csv"},
      {"--census", "--from", "-90000", "--count", "200000"},
      {"--census", "--class", "K", "--count", "100000", "-f", "json"},
      {"--census", "--count", "100000", "-f", "csv"},
  };
  for (const auto& args : scans) {
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args.back());
    std::vector<std::string> one = args, two = args;
    one.insert(one.end(), {"--jobs", "1"});
    two.insert(two.end(), {"-j", "2"});
    Outcome a = runRoll(one);
    Outcome b = runRoll(two);
    EXPECT_EQ(0, a.exitCode);
    EXPECT_EQ(0, b.exitCode);
    EXPECT_EQ("", a.err);
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
  }
}

TEST(RollCliScan, FindPrintsKeysInOrderAndJsonLinesThatParse) {
  Outcome text = runRoll({"--find", "--oxygen", "--ecosphere", "--from", "-90000", "--limit", "7"});
  Outcome json = runRoll(
      {"--find", "--oxygen", "--ecosphere", "--from", "-90000", "--limit", "7", "-f", "json"});
  ASSERT_EQ(0, text.exitCode);
  ASSERT_EQ(0, json.exitCode);
  const auto textLines = lines(text.out);
  const auto jsonLines = lines(json.out);
  ASSERT_EQ(7u, textLines.size());
  ASSERT_EQ(7u, jsonLines.size());
  int64_t previous = INT64_MIN;
  for (std::size_t i = 0; i < 7; ++i) {
    const nlohmann::json system = nlohmann::json::parse(jsonLines[i]);
    const int32_t key = system.at("key").get<int32_t>();
    EXPECT_GT(key, previous);
    previous = key;
    // The key comes first on a text line, then the worlds that matched.
    EXPECT_EQ(0u, textLines[i].find(std::to_string(key) + "  class ")) << textLines[i];
    EXPECT_NE(std::string::npos, textLines[i].find("(")) << textLines[i];
    Star star;
    star.regenerate(key, nullptr);
    EXPECT_EQ(systemJson(star).dump(), jsonLines[i]);
  }
}

TEST(RollCliScan, CensusJsonHasItsTables) {
  Outcome run = runRoll({"--census", "--count", "5000", "-f", "json"});
  ASSERT_EQ(0, run.exitCode);
  const nlohmann::json census = nlohmann::json::parse(run.out);
  EXPECT_EQ(5000u, census.at("scanned").get<uint64_t>());
  EXPECT_EQ(5000u, census.at("systems").get<uint64_t>());
  for (const char* table : {"star_class", "stellar_type", "description", "slots", "planet_type",
                            "atmosphere", "water", "climate", "life", "systems_with"}) {
    uint64_t sum = 0;
    for (const auto& [row, count] : census.at(table).items()) sum += count.get<uint64_t>();
    if (std::string(table) == "star_class" || std::string(table) == "slots") {
      EXPECT_EQ(5000u, sum) << table;
    } else {
      EXPECT_GT(sum, 0u) << table;
    }
  }
  EXPECT_EQ(7u, census.at("systems_with").size());
}

// Ctrl+C (SIGINT) ends a scan with 130, SIGTERM with 143: a census prints nothing partial, a
// search keeps the whole records it printed, in every format.
TEST(RollCliScan, SignalsStopAScanLeavingWholeRecords) {
  struct Case {
    int signal;
    int expected;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
    SCOPED_TRACE(strsignal(c.signal));
    // A census of every key takes minutes.
    Outcome census = runRoll({"--census", "--all"}, nullptr, {c.signal, false});
    EXPECT_EQ(c.expected, census.exitCode);
    EXPECT_EQ("", census.out);

    // A page is one record: a signal during the search leaves none of it.
    Outcome page = runRoll({"--find", "--all", "--limit", "4000000000", "-f", "html"}, nullptr,
                           {c.signal, false});
    EXPECT_EQ(c.expected, page.exitCode);
    EXPECT_EQ("", page.out);

    Outcome text = runRoll({"--find", "--all", "--limit", "4000000000"}, nullptr, {c.signal, true});
    EXPECT_EQ(c.expected, text.exitCode);
    ASSERT_FALSE(text.out.empty());
    EXPECT_EQ('\n', text.out.back());
    EXPECT_EQ(0u, text.out.find("-2147483648  class "));

    Outcome json = runRoll({"--find", "--all", "--limit", "4000000000", "-f", "json"}, nullptr,
                           {c.signal, true});
    EXPECT_EQ(c.expected, json.exitCode);
    ASSERT_FALSE(json.out.empty());
    EXPECT_EQ('\n', json.out.back());
    std::istringstream lines(json.out);
    std::string line;
    int32_t previous = INT32_MIN;
    while (std::getline(lines, line)) {
      const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(object.is_discarded()) << "a cut record: " << line.substr(0, 80);
      EXPECT_GE(object.at("key").get<int32_t>(), previous);
      previous = object.at("key").get<int32_t>();
    }
  }
}

// Starts orvane-roll writing into `pipe`, which nobody reads.
Child startStalled(const std::vector<std::string>& args, Pipe& pipe) {
  Launch launch = rollWith(args);
  launch.fds[1] = pipe.writeEnd();
  Child child(launch);
  pipe.closeWrite();
  if (!child.started()) ADD_FAILURE() << "could not start " << ORVANE_ROLL_PATH;
  return child;
}

int unreadBytes(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// A field of /proc/PID/status in kB, e.g. "VmRSS".
long statusKb(pid_t pid, const std::string& field) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Whether the program's main thread sleeps in a write or a wait for room (not on a lock).
bool waitsForTheReader(pid_t pid) {
  const std::string where = readFile("/proc/" + std::to_string(pid) + "/wchan");
  return where.find("pipe_write") != std::string::npos || where.find("poll") != std::string::npos ||
         where.find("nanosleep") != std::string::npos;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// A signal is honoured while the output waits for a reader that does not read, and what did get
// into the pipe is whole JSON lines.
TEST(RollCliScan, SignalsAreHonouredWhileTheOutputIsBlocked) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    Pipe pipe;
    ASSERT_TRUE(pipe.ok());
    Child roll = startStalled({"--find", "--all", "--limit", "4000000000", "-f", "json"}, pipe);
    const int readEnd = pipe.readEnd();
    // Output has arrived and the program now waits for room in the pipe, not for a worker.
    const bool blocked = waitUntil(
        [&] { return unreadBytes(readEnd) >= 16 * 1024 && waitsForTheReader(roll.pid()); });
    roll.kill(signal);
    if (!blocked) {
      const int unread = unreadBytes(readEnd);
      FAIL() << "orvane-roll never blocked writing to a pipe nobody reads (" << unread
             << " bytes unread) within a minute";
    }
    const int status = roll.wait();
    ASSERT_EQ(0, roll.signal()) << "killed by signal " << roll.signal();
    EXPECT_EQ(signal == SIGINT ? 130 : 143, status);
    const std::string out = readAll(readEnd);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ('\n', out.back());
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      ASSERT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded())
          << "a cut record: " << line.substr(0, 80);
    }
  }
}

// Whatever --jobs is, results waiting for a stalled reader take a small fixed room: the workers
// stop once they are a few chunks ahead, and the memory stays far below what every match of
// every key would take.
TEST(RollCliScan, MemoryStaysBoundedWithAStalledReader) {
  constexpr long kLimitKb = 256 * 1024;
  Pipe pipe;
  ASSERT_TRUE(pipe.ok());
  Child roll = startStalled({"--find", "--all", "--limit", "4000000000", "-j", "1024"}, pipe);
  const pid_t pid = roll.pid();
  // Waits for the state where nothing more can happen until the reader reads: every thread
  // asleep (the workers at the end of their window, the writer waiting for room), or fails as
  // soon as the memory passes the bound.
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  // A worker a core, however many jobs are asked for, and the writer.
  const int started = static_cast<int>(std::min(1024u, std::thread::hardware_concurrency())) + 1;
  long hwm = 0;
  int settledLooks = 0;
  const bool settled = waitUntil(
      [&] {
        hwm = statusKb(pid, "VmHWM");
        if (hwm >= kLimitKb) return true;  // fails below, at once
        int threads = 0, sleeping = 0;
        std::error_code ignored;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
          const std::string text = readFile(task.path() / "stat");
          const std::size_t paren = text.rfind(')');
          if (paren == std::string::npos || paren + 2 >= text.size()) continue;
          ++threads;
          if (text[paren + 2] == 'S') ++sleeping;
        }
        settledLooks = (threads == started && sleeping == threads) ? settledLooks + 1 : 0;
        return settledLooks >= 3;
      },
      std::chrono::seconds(60), std::chrono::milliseconds(25));
  if (!settled || hwm >= kLimitKb) {
    ASSERT_LT(hwm, kLimitKb) << "kB at the high-water mark";
    FAIL() << "the " << started
           << " threads of orvane-roll never all slept waiting for the reader within a minute";
  }
  EXPECT_GT(unreadBytes(pipe.readEnd()), 0);
  roll.kill(SIGTERM);
  EXPECT_EQ(143, roll.wait());
  EXPECT_EQ(0, roll.signal());
  RecordProperty("VmHWM_kB", static_cast<int>(hwm));
}

// Runs orvane-roll in an address space capped at `limitBytes`, its stdout thrown away; `out`
// of the outcome holds how many bytes it wrote there, as text.
Outcome runCapped(const std::vector<std::string>& args, rlim_t limitBytes) {
  Launch launch = rollWith(args);
  launch.addressSpace = limitBytes;
  const Collected got = collect(launch, {}, KeepOut::CountOnly);
  Outcome run = outcomeOf(got);
  run.out = std::to_string(got.outBytes);
  return run;
}

// A search's page grows with the systems found, not with the page: twenty thousand systems,
// some 90 MB of page, are written within 100 MB of address space. What does outgrow the space
// (the keys of every system) ends in one line and status 1, not an abort.
TEST(RollCliScan, APageIsWrittenWithoutHoldingIt) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
#endif
  constexpr rlim_t kMegabyte = 1 << 20;
  const Outcome page = runCapped({"--find", "--limit", "20000", "-f", "html"}, 100 * kMegabyte);
  EXPECT_EQ(0, page.exitCode) << page.err;
  EXPECT_EQ("", page.err);
  EXPECT_GT(std::stoull(page.out), 80 * kMegabyte);

  const Outcome every =
      runCapped({"--find", "--all", "--limit", "4000000000", "-f", "html"}, 40 * kMegabyte);
  EXPECT_EQ(1, every.exitCode);
  EXPECT_EQ("orvane-roll: out of memory\n", every.err);
  EXPECT_EQ("0", every.out);
}

TEST(RollCli, VersionAndHelpNameTheModes) {
  Outcome version = runRoll({"--version"});
  EXPECT_EQ(0, version.exitCode);
  EXPECT_EQ("orvane-roll " ORVANE_VERSION "\n", version.out);
  Outcome help = runRoll({"--help"});
  for (const char* option : {"--find", "--census", "--format", "--jobs", "--earthlike", "--version",
                             "--min-worlds", "--sector", "--size"}) {
    EXPECT_NE(std::string::npos, help.out.find(option)) << option;
  }
}

// A sector's lines are the lines --find prints over the same keys, with the hex added: text,
// JSON and CSV alike, with and without filters, for sectors of one hex, one column, one row,
// and one ending on the last key.
TEST(RollCliSector, LinesAreTheFindLinesOverTheSameKeysWithTheHex) {
  struct Case {
    int32_t first;
    SectorSize size;
    std::vector<std::string> filters;
  };
  const Case cases[] = {
      {1765500000, {8, 10}, {}},
      {-90000, {20, 30}, {"--min-slots", "8", "--ecosphere"}},
      {0, {50, 60}, {"--life"}},
      {7, {1, 1}, {}},
      {-3, {1, 9}, {}},
      {100, {9, 1}, {"--class", "M"}},
      {2147483647 - 39, {4, 10}, {}},
  };
  for (const Case& c : cases) {
    const std::string size = sectorSizeText(c.size);
    SCOPED_TRACE(std::to_string(c.first) + " " + size + (c.filters.empty() ? "" : " filtered"));
    const Sector sector(c.first, c.size);
    const std::string count = std::to_string(sector.hexCount());
    for (const char* format : {"text", "json", "csv"}) {
      SCOPED_TRACE(format);
      std::vector<std::string> sectorArgs{"--sector", std::to_string(c.first), "--size", size, "-f",
                                          format};
      std::vector<std::string> findArgs{"--find",  "--from", std::to_string(c.first),
                                        "--count", count,    "--limit",
                                        count,     "-f",     format};
      sectorArgs.insert(sectorArgs.end(), c.filters.begin(), c.filters.end());
      findArgs.insert(findArgs.end(), c.filters.begin(), c.filters.end());
      const Outcome got = runRoll(sectorArgs);
      const Outcome want = runRoll(findArgs);
      ASSERT_EQ(0, got.exitCode) << got.err;
      ASSERT_EQ(0, want.exitCode) << want.err;
      EXPECT_EQ("", got.err);
      const std::vector<std::string> gotLines = lines(got.out);
      const std::vector<std::string> wantLines = lines(want.out);
      ASSERT_EQ(wantLines.size(), gotLines.size());
      if (c.filters.empty() && std::string(format) != "csv") {
        ASSERT_EQ(sector.hexCount(), gotLines.size()) << "every hex listed";
      }
      for (std::size_t i = 0; i < gotLines.size(); ++i) {
        const std::string& line = gotLines[i];
        if (std::string(format) == "csv") {
          const std::size_t comma = line.find(',');
          ASSERT_NE(std::string::npos, comma);
          EXPECT_EQ(wantLines[i], line.substr(comma + 1));
          if (i == 0) {
            EXPECT_EQ("hex", line.substr(0, comma));
            continue;
          }
          const int32_t key = std::stoi(line.substr(comma + 1));
          EXPECT_EQ(hexNumber(sector.hexOf(key).value()), line.substr(0, comma)) << line;
        } else if (std::string(format) == "json") {
          nlohmann::ordered_json system = nlohmann::ordered_json::parse(line);
          ASSERT_EQ("hex", system.begin().key()) << "the hex comes first";
          const std::string hex = system["hex"];
          system.erase("hex");
          EXPECT_EQ(wantLines[i], system.dump());
          EXPECT_EQ(hexNumber(sector.hexOf(system["key"].get<int32_t>()).value()), hex);
        } else {
          const std::string key = line.substr(0, line.find(' '));
          const std::string hex = "  hex " + hexNumber(sector.hexOf(std::stoi(key)).value());
          ASSERT_EQ(hex, line.substr(key.size(), hex.size())) << line;
          EXPECT_EQ(wantLines[i], key + line.substr(key.size() + hex.size()));
        }
      }
    }
  }
}

TEST(RollCliSector, BadSectorsExitTwoWithOneSentence) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--sector", "0", "--size", "0x3"},
       "--size '0x3' is not a sector size; a size is CxR, from 1 to 99 columns and 1 to 99 rows "
       "(8x10, say)"},
      {{"--sector", "0", "--size", "100x1"}, "--size '100x1' is not a sector size"},
      {{"--sector", "0", "--size", "8"}, "--size '8' is not a sector size"},
      {{"--sector", "0", "--size", "8x10x2"}, "--size '8x10x2' is not a sector size"},
      {{"--sector", "2147483600"},
       "a sector of 8x10 hexes from key 2147483600 runs past the last key, 2147483647; 80 keys "
       "are needed and 48 are left"},
      {{"--sector", "2147483647", "--size", "1x2"}, "runs past the last key"},
      {{"--sector", "x"}, "--sector 'x' is not a key"},
      {{"--size", "8x10"}, "--size is for --sector"},
      {{"--sector", "5", "7"}, "'7': keys are not given with --sector"},
      {{"--sector", "5", "--find"}, "--find and --sector do not go together"},
      {{"--census", "--sector", "5"}, "--census and --sector do not go together"},
      {{"--sector", "5", "--from", "3"}, "leave out --from"},
      {{"--sector", "5", "--count", "3"}, "leave out --count"},
      {{"--sector", "5", "--all"}, "--all and --sector do not go together"},
      {{"--sector", "5", "--limit", "3"}, "--limit is for --find"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Outcome run = runRoll(c.args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    const std::vector<std::string> errLines = lines(run.err);
    ASSERT_EQ(2u, errLines.size()) << run.err;
    EXPECT_EQ(0u, errLines[0].find("orvane-roll: ")) << errLines[0];
    EXPECT_NE(std::string::npos, errLines[0].find(c.message)) << errLines[0];
  }
  // The last hex on the last key is a sector, not a refusal.
  EXPECT_EQ(0, runRoll({"--sector", "2147483647", "--size", "1x1"}).exitCode);
}

}  // namespace
}  // namespace orvane
