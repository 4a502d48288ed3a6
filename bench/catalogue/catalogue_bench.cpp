// What `orvane-catalogue add -` costs a key: the real program run as a subprocess on 100,000 lines
// of `orvane-roll --find` output, into a new catalogue, against a bare loop of prepared SQLite
// inserts of the same rows (an entry and its tag) in one transaction into the same schema, in this
// process. Both write a fresh file on the same disk and wait for its commit. The goal is at most
// three times the bare loop. The program's peak memory (max RSS) for a tenth of the keys is beside
// it: keys are streamed, so the two are close. Prints the ratio after the table in the console
// format, on stderr with any other format (stdout then carries the JSON or CSV alone).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kept_runs.h"
#include "process.h"
#include "temp_dir.h"

namespace {

int gKeys = 100000;  // --keys=N changes it (the ctest run uses few)

// A folder for the keys and catalogues, removed when the program ends; "" when none could be made.
const std::string& workDir() {
  static const std::unique_ptr<orvane::test_support::TempDir> dir = [] {
    try {
      return std::make_unique<orvane::test_support::TempDir>("orvane-catalogue-bench");
    } catch (const std::runtime_error&) {
      return std::unique_ptr<orvane::test_support::TempDir>();
    }
  }();
  static const std::string path = dir ? dir->path() : "";
  return path;
}

// A file of `count` lines as orvane-roll --find prints them, made once.
std::string keyFile(int count) {
  const std::string path = workDir() + "/keys-" + std::to_string(count);
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path);
    for (int i = 0; i < count; ++i) {
      out << 1765500000 + i << "  class G, type 5, Yellow, 7 slots\n";
    }
  }
  return path;
}

void removeCatalogue(const std::string& path) {
  std::remove(path.c_str());
  std::remove((path + "-journal").c_str());
}

struct ChildRun {
  int status = -1;
  long maxRssKiB = 0;
};

// orvane-catalogue add --tag candidates - < keys, into `catalogue`.
ChildRun runAdd(const std::string& keys, const std::string& catalogue) {
  orvane::test_support::Launch launch;
  launch.args = {ORVANE_CATALOGUE, "add", "--tag", "candidates", "-", "--catalogue", catalogue};
  launch.files = {{0, keys}};
  orvane::test_support::Child child(launch);
  ChildRun result;
  result.status = child.wait();
  result.maxRssKiB = child.maxRssKiB();
  return result;
}

void catalogue_add_stdin(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  if (workDir().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string input = keyFile(keys);
  const std::string catalogue = workDir() + "/program.sqlite3";
  long maxRss = 0;
  for (auto _ : state) {
    removeCatalogue(catalogue);
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = runAdd(input, catalogue);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (run.status != 0) {
      state.SkipWithError(("orvane-catalogue exited with " + std::to_string(run.status)).c_str());
      return;
    }
    maxRss = std::max(maxRss, run.maxRssKiB);
    state.SetIterationTime(took.count());
  }
  state.counters["max_rss_kib"] = static_cast<double>(maxRss);
  state.SetItemsProcessed(state.iterations() * keys);
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The same rows by hand: the schema the catalogue makes, one transaction, two prepared inserts.
bool bareInserts(const std::string& path, int keys) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  bool ok = exec(db,
                 "CREATE TABLE entry (key INTEGER PRIMARY KEY, name TEXT NOT NULL DEFAULT '',"
                 " notes TEXT NOT NULL DEFAULT '', added TEXT NOT NULL, changed TEXT NOT NULL);"
                 "CREATE TABLE tag (key INTEGER NOT NULL REFERENCES entry (key) ON DELETE CASCADE,"
                 " tag TEXT NOT NULL, PRIMARY KEY (key, tag)) WITHOUT ROWID;"
                 "CREATE INDEX tag_by_name ON tag (tag, key);") &&
            exec(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* entry = nullptr;
  sqlite3_stmt* tag = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(
           db, "INSERT INTO entry (key, name, notes, added, changed) VALUES (?, '', '', ?, ?)", -1,
           &entry, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO tag (key, tag) VALUES (?, 'candidates')", -1, &tag,
                          nullptr) == SQLITE_OK;
  const char* now = "2026-12-12T21:04:08Z";
  for (int i = 0; ok && i < keys; ++i) {
    sqlite3_bind_int64(entry, 1, 1765500000 + i);
    sqlite3_bind_text(entry, 2, now, -1, SQLITE_STATIC);
    sqlite3_bind_text(entry, 3, now, -1, SQLITE_STATIC);
    ok = sqlite3_step(entry) == SQLITE_DONE;
    sqlite3_reset(entry);
    sqlite3_bind_int64(tag, 1, 1765500000 + i);
    ok = ok && sqlite3_step(tag) == SQLITE_DONE;
    sqlite3_reset(tag);
  }
  sqlite3_finalize(entry);
  sqlite3_finalize(tag);
  ok = ok && exec(db, "COMMIT");
  sqlite3_close(db);
  return ok;
}

void bare_prepared_inserts(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  if (workDir().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = workDir() + "/bare.sqlite3";
  for (auto _ : state) {
    removeCatalogue(path);
    const auto start = std::chrono::steady_clock::now();
    if (!bareInserts(path, keys)) {
      state.SkipWithError("the bare inserts failed");
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  state.SetItemsProcessed(state.iterations() * keys);
}

// A key's time through the program against the bare loop, and the program's peak memory.
void printRatio(const orvane::test_support::KeptRuns& runs, std::FILE* out) {
  const std::string program = "catalogue_add_stdin/" + std::to_string(gKeys) + "/manual_time";
  const std::string tenth = "catalogue_add_stdin/" + std::to_string(gKeys / 10) + "/manual_time";
  const std::string bare = "bare_prepared_inserts/" + std::to_string(gKeys) + "/manual_time";
  const double programSeconds = runs.seconds(program);
  const double bareSeconds = runs.seconds(bare);
  if (programSeconds <= 0.0 || bareSeconds <= 0.0) return;
  const double keys = gKeys;
  std::fprintf(out,
               "%d keys: orvane-catalogue add - %.2f us a key, bare prepared inserts %.2f us a "
               "key\nadd - / bare loop = %.2f a key (goal: at most 3)\n",
               gKeys, programSeconds / keys * 1e6, bareSeconds / keys * 1e6,
               programSeconds / bareSeconds);
  const double rss = runs.counter(program, "max_rss_kib");
  const double rssTenth = runs.counter(tenth, "max_rss_kib");
  if (rss > 0.0 && rssTenth > 0.0) {
    std::fprintf(out, "peak memory: %.0f KiB for %d keys, %.0f KiB for %d keys\n", rssTenth,
                 gKeys / 10, rss, gKeys);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--keys=", 7) == 0) {
      gKeys = std::max(10, std::atoi(argv[i] + 7));
    } else {
      args.push_back(argv[i]);
    }
  }
  benchmark::RegisterBenchmark("catalogue_add_stdin", catalogue_add_stdin)
      ->Arg(gKeys / 10)
      ->Arg(gKeys)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("bare_prepared_inserts", bare_prepared_inserts)
      ->Arg(gKeys)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return orvane::test_support::runBenchmarks(static_cast<int>(args.size()), args.data(), "",
                                             printRatio);
}
