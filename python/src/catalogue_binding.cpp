/*
 * Exposes the campaign catalogue to Python as orvane.Catalogue. Each method reads its arguments
 * with the programs' own checks (keyArgument, checkTag, EntryChange::check), which refuse with
 * ValueError before the catalogue is touched, then runs the library call through call(). call()
 * releases the GIL and turns a false return into a CatalogueFailure, which the translator
 * registered in bindCatalogue raises as orvane.CatalogueError with a `path` attribute. Changes run
 * as begin, put and commit in one transaction, and every result goes back to Python through
 * orvane._orvane._make_entry.
 */
#include "catalogue_binding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arguments.h"
#include "orvane/catalogue/catalogue.h"
#include "orvane/catalogue/entry_json.h"
#include "orvane/catalogue/import.h"
#include "orvane/output/output_file.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace orvane::python {
namespace {

// A catalogue that cannot be used: orvane.CatalogueError, with the library's sentence (which
// names the file) and the file in `path`.
struct CatalogueFailure : std::runtime_error {
  // what() carries the library's sentence and `path` the file, which the translator copies onto
  // the Python exception.
  CatalogueFailure(const std::string& reason, std::string file)
      : std::runtime_error(reason), path(std::move(file)) {}
  std::string path;
};

// Set once by bindCatalogue; the translator calls it, so bindCatalogue must run before any
// CatalogueFailure can reach Python.
PyObject* catalogueError = nullptr;  // owned by the module

// os.fspath takes str and os.PathLike alike, raising TypeError for other types before any
// catalogue work.
std::string pathText(const py::handle& path) {
  return py::module_::import("os").attr("fspath")(path).cast<std::string>();
}

// Text arguments that may be left out (None).
std::optional<std::string> optionalText(const py::handle& value) {
  // A value that is neither None nor str fails pybind11's cast to std::string.
  if (value.is_none()) return std::nullopt;
  return value.cast<std::string>();
}

// Tags as a list of texts; a lone text is one tag, not its letters.
std::vector<std::string> tagList(const py::handle& value) {
  // None means no tags, "x" means ["x"]; any other value must cast to a sequence of str.
  if (value.is_none()) return {};
  if (py::isinstance<py::str>(value)) return {value.cast<std::string>()};
  return value.cast<std::vector<std::string>>();
}

// The factory is looked up on each call; the module itself comes from Python's import cache after
// the first import.
py::object entryObject(const CatalogueEntry& e) {
  const py::object make = py::module_::import("orvane._orvane").attr("_make_entry");
  return make(e.key, e.name, e.notes, e.tags, e.added, e.changed);
}

// Owns one Catalogue and the file it was resolved to; path_ is kept after close so later refusals
// can still name the file.
class PyCatalogue {
 public:
  // No path gives an empty text, which locateCatalogue resolves to the default location. A
  // location failure names the text given, while an open failure names the resolved file through
  // fail().
  explicit PyCatalogue(const py::handle& path) {
    const std::string given = path.is_none() ? std::string() : pathText(path);
    CatalogueLocation location;
    std::string reason;
    if (!locateCatalogue(given, location, reason)) throw CatalogueFailure(reason, given);
    path_ = location.path;
    bool opened = false;
    {
      py::gil_scoped_release release;
      opened = catalogue_.open(location, CatalogueAccess::Write, reason);
    }
    if (!opened) fail(reason);
  }

  const std::string& path() const { return path_; }
  // Replaces the catalogue with a default-constructed one; later use is refused by the isOpen
  // checks in call() and importFrom.
  void close() { catalogue_ = Catalogue(); }

  // An empty tag asks forEach for every entry. Entries are only copied while the GIL is released,
  // and turned into Python objects after it is taken back, because entryObject needs the GIL; the
  // callback returns true to go on to the next entry.
  py::list entries(const py::handle& tag) {
    const std::string wanted = tag.is_none() ? std::string() : tag.cast<std::string>();
    if (!wanted.empty()) checked(checkTag(wanted));
    std::vector<CatalogueEntry> found;
    call([&](std::string& reason) {
      return catalogue_.forEach(
          wanted,
          [&](const CatalogueEntry& e) {
            found.push_back(e);
            return true;
          },
          reason);
    });
    py::list list;
    for (const CatalogueEntry& e : found) list.append(entryObject(e));
    return list;
  }

  py::object get(const py::handle& keyValue) {
    const int32_t key = keyArgument("", keyValue);
    std::optional<CatalogueEntry> entry;
    call([&](std::string& reason) { return catalogue_.get(key, entry, reason); });
    // An empty optional after a successful call means the key has no entry, returned as None.
    return entry ? entryObject(*entry) : py::none();
  }

  py::object add(const py::handle& keyValue, const py::handle& name, const py::handle& notes,
                 const py::handle& tags) {
    const int32_t key = keyArgument("", keyValue);
    EntryChange change;
    change.name = optionalText(name);
    change.notes = optionalText(notes);
    change.addTags = tagList(tags);
    checked(change.check());
    Catalogue::Put result;
    // The && chain stops at the first step that fails, so commit runs only after begin and put
    // succeed, and `reason` holds the failing step's sentence.
    call([&](std::string& reason) {
      return catalogue_.begin(reason) && catalogue_.put(key, change, false, result, reason) &&
             catalogue_.commit(reason);
    });
    // The entry is read back in a second call so that the caller gets the stored result, not the
    // requested change.
    return get(keyValue);
  }

  py::object edit(const py::handle& keyValue, const py::handle& name, const py::handle& notes,
                  const py::handle& addTags, const py::handle& removeTags) {
    const int32_t key = keyArgument("", keyValue);
    EntryChange change;
    change.name = optionalText(name);
    change.notes = optionalText(notes);
    change.addTags = tagList(addTags);
    change.removeTags = tagList(removeTags);
    checked(change.check());
    // Missing is also the value put must replace; begin's failure throws inside call() before it
    // is ever read.
    Catalogue::Put result = Catalogue::Put::Missing;
    call([&](std::string& reason) {
      if (!catalogue_.begin(reason) || !catalogue_.put(key, change, true, result, reason)) {
        return false;
      }
      // A missing key is not a library failure: the transaction is rolled back so nothing is
      // written, the body reports success, and the KeyError is raised below once the GIL is back.
      if (result == Catalogue::Put::Missing) {
        catalogue_.rollback();
        return true;
      }
      return catalogue_.commit(reason);
    });
    if (result == Catalogue::Put::Missing) throw py::key_error(notThere(key));
    return get(keyValue);
  }

  void remove(const py::args& keyValues) {
    std::vector<int32_t> keys;
    // Flattened one level: remove(1, [2, 3]) gives the keys 1, 2 and 3. Every key is read before
    // the catalogue is touched, so one bad key removes nothing.
    for (const py::handle value : keyValues) {
      if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        for (const py::handle item : value) keys.push_back(keyArgument("", item));
      } else {
        keys.push_back(keyArgument("", value));
      }
    }
    std::vector<int32_t> missing;
    call([&](std::string& reason) { return catalogue_.remove(keys, missing, reason); });
    std::string sentences;
    // All missing keys are joined with "; " into one KeyError, raised after the others have been
    // removed.
    for (int32_t key : missing) sentences += (sentences.empty() ? "" : "; ") + notThere(key);
    if (!sentences.empty()) throw py::key_error(sentences);
  }

  // An export, one entry a line as orvane-catalogue export writes it; the file is written whole
  // or not at all.
  void exportTo(const py::handle& file) {
    const std::string target = pathText(file);
    // Written over, the catalogue itself would be lost for a copy of it.
    struct stat a {}, b{};
    // Same device and inode means the same file even under another name or link; when the target
    // does not exist yet, its stat fails and the check is skipped.
    if (stat(target.c_str(), &a) == 0 && stat(path_.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
      throw py::value_error(target + " is the catalogue itself; export to another file");
    }
    std::string readFailure;
    WriteResult written;
    {
      py::gil_scoped_release release;
      // Each entry becomes one JSON line, and a failed write returns false, which stops forEach. A
      // read failure is also handed to writeOutputFile as `why`, and kept in readFailure so it is
      // raised below against the catalogue rather than the target.
      written = writeOutputFile(target, Replace::Allowed, [&](OutputStream& out, std::string& why) {
        const bool read = catalogue_.forEach(
            "",
            [&](const CatalogueEntry& e) {
              const std::string line = entryJson(e) + "\n";
              return out.write(line.data(), line.size());
            },
            readFailure);
        if (!read) why = readFailure;
        return read;
      });
    }
    // Tested first, so a failed read names the catalogue's file; any other unwritten result names
    // the target.
    if (!readFailure.empty()) fail(readFailure);
    if (written.status != WriteStatus::Written) {
      throw CatalogueFailure("could not write " + target + ": " + written.reason, target);
    }
  }

  // Adds the entries of an export and changes those already there by import's rules, all in one
  // transaction: a bad line changes nothing.
  py::dict importFrom(const py::handle& file) {
    const std::string source = pathText(file);
    // Opened before the catalogue is checked, so a missing file is reported even on a closed
    // catalogue; O_CLOEXEC keeps the descriptor from passing to child processes.
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      throw CatalogueFailure("cannot read " + source + ": " + std::strerror(errno), source);
    }
    ImportCounts counts;
    ImportResult result = ImportResult::Failed;
    std::string reason;
    // On a closed catalogue importLines is skipped and the result stays Failed, which leads to the
    // closed refusal below.
    if (catalogue_.isOpen()) {
      py::gil_scoped_release release;
      result = importLines(catalogue_, fd, source, counts, reason);
    }
    ::close(fd);
    // The descriptor is closed before any of these outcomes returns or throws.
    switch (result) {
      case ImportResult::Imported:
        return py::dict("added"_a = counts.added, "updated"_a = counts.updated,
                        "kept"_a = counts.kept, "unchanged"_a = counts.unchanged);
      case ImportResult::BadLine:
        throw py::value_error(reason);
      case ImportResult::Stopped:
      case ImportResult::Failed:
        break;
    }
    if (!catalogue_.isOpen()) throw py::value_error("the catalogue " + path_ + " is closed");
    fail(reason);
  }


 private:
  // Every library failure is raised against the catalogue's own file.
  [[noreturn]] void fail(const std::string& reason) const { throw CatalogueFailure(reason, path_); }

  static void checked(const std::string& problem) {
    if (!problem.empty()) throw py::value_error(problem);
  }

  // The sentence for a key without an entry, used by edit's KeyError and joined by remove.
  std::string notThere(int32_t key) const {
    return std::to_string(key) + " is not in the catalogue " + path_;
  }

  // Runs a library call without the GIL (it may wait for another program's transaction);
  // CatalogueError with its reason when it fails.
  template <class Call>
  void call(Call body) {
    // The body runs without the GIL so other Python threads go on while the library waits, so it
    // must not touch any Python object; its false return with `reason` becomes CatalogueError.
    if (!catalogue_.isOpen()) throw py::value_error("the catalogue " + path_ + " is closed");
    std::string reason;
    bool done = false;
    {
      py::gil_scoped_release release;
      done = body(reason);
    }
    if (!done) fail(reason);
  }

  Catalogue catalogue_;
  std::string path_;
};

}  // namespace

// Registers orvane.CatalogueError, its translator and the Catalogue class on module `m`.
void bindCatalogue(py::module_& m) {
  catalogueError = PyErr_NewExceptionWithDoc(
      "orvane.CatalogueError",
      "A catalogue that cannot be read or written: not a catalogue, written by a newer Orvane,\n"
      "read-only, a full disk... The message is the programs' sentence, which names the file;\n"
      "`path` holds the file.",
      PyExc_Exception, nullptr);
  // reinterpret_steal gives the new reference from PyErr_NewExceptionWithDoc to the module
  // attribute, so the module keeps the class alive for the raw pointer.
  m.attr("CatalogueError") = py::reinterpret_steal<py::object>(catalogueError);
  // Only CatalogueFailure is caught here; any other exception leaves this try and is handled by
  // pybind11's other translators.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const CatalogueFailure& failure) {
      // The exception is built by calling the class with the sentence, then given `path` before it
      // is set as the error.
      py::object error = py::reinterpret_borrow<py::object>(catalogueError)(failure.what());
      error.attr("path") = failure.path;
      PyErr_SetObject(catalogueError, error.ptr());
    }
  });

  // Keys and files are taken as more than one type: the signatures help() shows are written out
  // rather than pybind11's "handle".
  py::options options;
  // Lasts until `options` goes out of scope at the end of this function, so only the definitions
  // below lose pybind11's generated signatures.
  options.disable_function_signatures();
  // __exit__ closes whether or not the block raised, and its None result lets any exception
  // propagate.
  py::class_<PyCatalogue>(
      m, "Catalogue",
      "The campaign catalogue that orvane-catalogue and the viewer read and write: path, else\n"
      "$ORVANE_CATALOGUE, else $XDG_DATA_HOME/orvane/catalogue.sqlite3. Opening and reading\n"
      "create nothing; the first change creates the file. Each change is one transaction. A\n"
      "file that is not a catalogue, or that a newer Orvane wrote, is refused (CatalogueError)\n"
      "and left as it was. A context manager: `with orvane.Catalogue() as c: ...` closes it.")
      .def(py::init<const py::handle&>(), "path"_a = py::none(),
           "__init__(self, path: str | os.PathLike | None = None)")
      .def_property_readonly("path", &PyCatalogue::path, "the catalogue's file")
      .def("entries", &PyCatalogue::entries, "tag"_a = py::none(),
           "entries(self, tag: str | None = None) -> list[Entry]\n\n"
           "Every entry in key order, or those with `tag`; each an Entry.")
      .def("get", &PyCatalogue::get, "key"_a,
           "get(self, key: int | str) -> Entry | None\n\nThe entry of `key`, or None.")
      .def("add", &PyCatalogue::add, "key"_a, py::kw_only(), "name"_a = py::none(),
           "notes"_a = py::none(), "tags"_a = py::none(),
           "add(self, key: int | str, *, name: str | None = None, notes: str | None = None, "
           "tags: str | list[str] | None = None) -> Entry\n\n"
           "Adds `key`, or changes its entry with the fields given (tags are added to its\n"
           "tags), as orvane-catalogue add does; returns the entry.")
      .def("edit", &PyCatalogue::edit, "key"_a, py::kw_only(), "name"_a = py::none(),
           "notes"_a = py::none(), "add_tags"_a = py::none(), "remove_tags"_a = py::none(),
           "edit(self, key: int | str, *, name: str | None = None, notes: str | None = None, "
           "add_tags: str | list[str] | None = None, remove_tags: str | list[str] | None = "
           "None) -> Entry\n\n"
           "Changes the entry of `key` (KeyError when it is not there); returns the entry.")
      .def("remove", &PyCatalogue::remove,
           "remove(self, *keys: int | str | list[int | str]) -> None\n\n"
           "Removes the entries of the keys given; KeyError names those that were not there,\n"
           "after the others are removed.")
      .def("export", &PyCatalogue::exportTo, "file"_a,
           "export(self, file: str | os.PathLike) -> None\n\n"
           "Writes every entry to `file`, one JSON object a line, as orvane-catalogue export\n"
           "does: whole or not at all.")
      .def("import_", &PyCatalogue::importFrom, "file"_a,
           "import_(self, file: str | os.PathLike) -> dict\n\n"
           "Adds the entries of an export and changes those already there, as\n"
           "orvane-catalogue import does, in one transaction: a bad line (ValueError naming it)\n"
           "changes nothing. Returns the counts that import prints: {'added': N, 'updated': M,\n"
           "'kept': K, 'unchanged': J} ('kept': the catalogue's name or notes were newer).")
      .def("close", &PyCatalogue::close, "close(self) -> None\n\nCloses the catalogue.")
      .def("__enter__", [](PyCatalogue& c) -> PyCatalogue& { return c; })
      .def("__exit__", [](PyCatalogue& c, const py::args&) { c.close(); })
      .def("__repr__", [](const PyCatalogue& c) { return "<orvane.Catalogue " + c.path() + ">"; });
}

}  // namespace orvane::python
