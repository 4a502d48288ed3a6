// The orvane module: rolling, finding, counting and mapping systems, and the catalogue, over the
// libraries the programs use. Every figure and sentence comes from those libraries; this file only
// turns their values into Python's.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <memory>
#include <vector>

#include "arguments.h"
#include "catalogue_binding.h"
#include "find_stream.h"
#include "orvane/generation/key_range.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/sector_export.h"
#include "system.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace orvane::python {
namespace {

// Keys a census scans when count is not given, as orvane-roll --census does.
constexpr uint64_t kCensusKeys = 1000000;

// The fresh star is rolled on the heap and moved into the System, which then owns it; Python holds
// the System through a shared_ptr, so the star lives as long as any reference to it.
std::shared_ptr<System> roll(const py::handle& keyValue) {
  const int32_t key = keyArgument("", keyValue);
  auto star = std::make_unique<Star>();
  star->rollFresh(key);
  return std::make_shared<System>(std::move(star));
}

// find()'s iterator.
class Finder {
 public:
  // The Finder is the FindStream's only owner, so when Python drops the Finder, the FindStream's
  // destructor stops the search and joins its thread.
  explicit Finder(std::unique_ptr<FindStream> stream) : stream_(std::move(stream)) {}
  // A null star means the search is over or was closed, and that becomes StopIteration so a for
  // loop ends. A search failure or KeyboardInterrupt comes out of stream_->next() as an exception
  // instead.
  std::shared_ptr<System> next() {
    std::unique_ptr<Star> star = stream_->next();
    if (!star) throw py::stop_iteration();
    return std::make_shared<System>(std::move(star));
  }
  // From the reading thread this waits for the search thread. A __next__ blocked in another thread
  // then gets null and raises StopIteration.
  void close() { stream_->close(); }

 private:
  std::unique_ptr<FindStream> stream_;
};

// Every argument is checked before the FindStream exists, so a bad argument raises before any
// thread starts. Keywords not named here reach filterArgument as filters.
std::unique_ptr<Finder> find(const py::handle& start, const py::handle& count,
                             const py::handle& limit, const py::handle& jobs,
                             const py::kwargs& filters) {
  const int32_t first = keyArgument("start", start);
  const uint64_t keys =
      countArgument("count", count, 1, KeyRange::kEveryKey, KeyRange::keysFrom(first));
  // With no limit given, the value is UINT64_MAX, which the help text calls "none": no search over
  // the key range can reach it.
  const uint64_t most = countArgument("limit", limit, 1, UINT64_MAX / 2, UINT64_MAX);
  const int workers = jobsArgument(jobs);
  const Filter filter = filterArgument(filters);
  // The FindStream constructor starts the search thread at once, so systems are already being
  // found before the first __next__.
  return std::make_unique<Finder>(
      std::make_unique<FindStream>(rangeArgument(first, keys), filter, most, workers));
}

// The census runs on this thread with the GIL released. Only the progress callback takes the GIL
// back, and only briefly.
py::object census(const py::handle& start, const py::handle& count, const py::handle& jobs,
                  const py::kwargs& filters) {
  const int32_t first = keyArgument("start", start);
  const KeyRange range = rangeArgument(
      first, countArgument("count", count, 1, KeyRange::kEveryKey, kCensusKeys));
  const int workers = jobsArgument(jobs);
  const Filter filter = filterArgument(filters);
  // The workers watch stop. signalled records that a Python signal handler raised, so that
  // exception can be raised once the scan returns.
  std::atomic<bool> stop{false};
  bool signalled = false;
  ScanControl control;
  control.jobs = workers;
  control.interrupted = &stop;
  // Called on this thread a few times a second while the workers count: the moment to let
  // Python's signal handlers run, so Ctrl+C ends the census.
  control.progress = [&](uint64_t) {
    // After a signal, later progress calls return without taking the GIL, so the handler's
    // exception stays pending until it is raised after the scan.
    if (signalled) return;
    // The callback runs inside the released region below, so it must take the GIL before calling
    // into Python.
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
      signalled = true;
      stop.store(true);
    }
  };
  Tally tally;
  {
    py::gil_scoped_release release;
    takeCensus(range, filter, control, tally);
  }
  // PyErr_CheckSignals left the handler's exception (KeyboardInterrupt) set; error_already_set
  // raises it, and the partial tally is dropped.
  if (signalled) throw py::error_already_set();
  return toPython(censusJson(tally));
}

// A hex of a sector and its system.
struct SectorHex {
  // The hex's number as text, as hexNumber gives it, e.g. "0304" for column 3, row 4.
  std::string hex;
  int column;
  int row;
  // The result of the caller's filter. It does not decide whether the hex is listed.
  bool passes;
  std::shared_ptr<System> system;
};

// The scan uses an empty Filter and a limit of hexCount, so it yields a system for every key of
// the sector's range. The caller's filter only sets passes.
std::vector<SectorHex> sector(const py::handle& key, const py::handle& size,
                              const py::handle& jobs, const py::kwargs& filters) {
  const Sector map = sectorArgument(keyArgument("", key), size);
  const int workers = jobsArgument(jobs);
  const Filter filter = filterArgument(filters);
  std::vector<SectorHex> hexes;
  {
    py::gil_scoped_release release;
    ScanControl control;
    control.jobs = workers;
    // Every hex, as the sector's page maps them; the filter only marks them.
    findSystems(map.range(), Filter{}, map.hexCount(), control, [&](const Star& star) {
      // hexOf's result is dereferenced unchecked: every key of map.range() is taken to fall on a
      // hex of the map.
      const Hex hex = *map.hexOf(star.key);
      // The callback gets the star only by const reference, so a copy is kept for the System that
      // outlives the scan.
      auto copy = std::make_unique<Star>();
      copy->copyFrom(star);
      hexes.push_back({hexNumber(hex), hex.column, hex.row, filter.matches(star),
                       std::make_shared<System>(std::move(copy))});
      return true;
    });
  }
  return hexes;
}

// The help is split around the last key so that number comes from KeyRange::kLastKey rather than
// being written into the text.
const char kFindHelpBeforeLastKey[] =
    "Each system that passes the filters, in key order, as orvane-roll --find finds them.\n"
    "\n"
    "start: the first key scanned (default 0); count: keys scanned (default: up to the last\n"
    "key, ";
const char kFindHelpAfterLastKey[] =
    "); limit: stop after this many systems (default: none, unlike --find's 10);\n"
    "jobs: worker threads (default: every core); the systems do not depend on it.\n"
    "The search runs without the GIL, streams (however many systems it yields, it holds only a\n"
    "few chunks of them), stops when the iterator is closed or dropped, and raises\n"
    "KeyboardInterrupt on Ctrl+C.\n"
    "\n"
    "The filters are keyword arguments named after orvane-roll's options, taking what they\n"
    "take: a flag True, a list as a list or as text (stellar_type=[4, 5] or \"4,5\").\n";

std::string findHelp() {
  return kFindHelpBeforeLastKey + std::to_string(KeyRange::kLastKey) + kFindHelpAfterLastKey;
}

const char kCensusHelp[] =
    "The census of the systems that pass the filters, as orvane-roll --census -f json gives it.\n"
    "\n"
    "start: the first key scanned (default 0); count: keys scanned (default 1000000);\n"
    "jobs: worker threads (default: every core). Runs without the GIL and raises\n"
    "KeyboardInterrupt on Ctrl+C.\n"
    "\n"
    "The filters are find()'s.\n";

const char kSectorHelp[] =
    "The hexes of the sector whose hex 0101 holds key, in hex order, as orvane-roll --sector\n"
    "KEY --size CxR lays them out: each a Hex with hex (\"0304\"), key, system and passes\n"
    "(whether its system passes the filters; the program prints only those that do).\n"
    "size: (columns, rows) or \"CxR\", 1 to 99 each (default (8, 10)).\n"
    "\n"
    "The filters are find()'s.\n";

}  // namespace
}  // namespace orvane::python

PYBIND11_MODULE(_orvane, m) {
  using namespace orvane::python;
  m.doc() = "Orvane's star systems from Python, over the libraries the programs use.";
  // roll, Finder and Hex all hand out System objects, and bindSystem registers that class.
  bindSystem(m);

  py::class_<Finder>(m, "Finder", "The systems a find() yields, in key order.")
      .def("__iter__", [](Finder& f) -> Finder& { return f; })
      .def("__next__", &Finder::next)
      .def("close", &Finder::close, "Ends the search at once.")
      .def("__enter__", [](Finder& f) -> Finder& { return f; })
      .def("__exit__", [](Finder& f, const py::args&) { f.close(); });

  py::class_<SectorHex>(m, "Hex", "A hex of a sector and its system.")
      .def_readonly("hex", &SectorHex::hex, "the hex's number, CCRR: \"0304\"")
      .def_readonly("column", &SectorHex::column, "its column, from 1")
      .def_readonly("row", &SectorHex::row, "its row, from 1")
      .def_property_readonly(
          "key", [](const SectorHex& h) { return h.system->star().key; }, "its system's key")
      .def_readonly("system", &SectorHex::system, "its System")
      .def_readonly("passes", &SectorHex::passes, "whether its system passes the filters")
      .def(
          "to_dict",
          [](const SectorHex& h) {
            // to_dict and __repr__ rebuild the hex from the stored column and row rather than from
            // the hex text.
            return toPython(orvane::sectorJson({h.column, h.row}, h.system->star()));
          },
          "The hex as orvane-roll --sector -f json gives it: \"hex\", then the system's fields.")
      .def("__repr__", [](const SectorHex& h) {
        return "<orvane.Hex " +
               orvane::sectorLine({h.column, h.row}, h.system->star(), orvane::Filter{}) + ">";
      });

  {
    // Their arguments take more than one type (a key as a number or as text): the signatures
    // help() shows are written out rather than pybind11's "handle".
    py::options options;
    // The options object is scoped to this block: pybind11's generated signatures stay off only
    // for the four functions below, whose docstrings start with the written-out signature.
    options.disable_function_signatures();
    m.def("roll", &roll, "key"_a,
          ("roll(key: int | str) -> System\n\n"
           "The system of a key, as orvane-roll KEY prints it and orvane --key KEY shows it.\n"
           "key: a whole number from " +
           orvane::everyKeyText() + ", or its text.")
              .c_str());
    // kw_only makes every named argument of find keyword-only. Any other keyword becomes a filter
    // through **filters.
    m.def("find", &find, py::kw_only(), "start"_a = 0, "count"_a = py::none(),
          "limit"_a = py::none(), "jobs"_a = py::none(),
          (std::string("find(*, start: int | str = 0, count: int | None = None, limit: int | "
                       "None = None, jobs: int | None = None, **filters) -> Finder\n\n") +
           findHelp() + filterHelp())
              .c_str());
    m.def("census", &census, py::kw_only(), "start"_a = 0, "count"_a = py::none(),
          "jobs"_a = py::none(),
          (std::string("census(*, start: int | str = 0, count: int | None = None, jobs: int | "
                       "None = None, **filters) -> dict\n\n") +
           kCensusHelp + filterHelp())
              .c_str());
    // key is the only positional argument. size defaults to the tuple (8, 10), which
    // sectorArgument reads like a "CxR" text.
    m.def("sector", &sector, "key"_a, "size"_a = py::make_tuple(8, 10), py::kw_only(),
          "jobs"_a = py::none(),
          (std::string("sector(key: int | str, size: tuple[int, int] | str = (8, 10), *, jobs: "
                       "int | None = None, **filters) -> list[Hex]\n\n") +
           kSectorHelp + filterHelp())
              .c_str());
  }
  m.def("_filters", &filterTable,
        "The filters as (keyword, value's name or '' for a flag, description): the programs'.");
  bindCatalogue(m);
}
