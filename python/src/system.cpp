/*
 * Builds Python's System and Slot classes when the module is imported, taking their attributes
 * from the JSON export itself. A default Star's JSON gives the star's field names, and the CSV
 * header gives each slot's. Each System owns its Star and computes its JSON once on first use.
 * Every attribute, planets and to_dict read that cached JSON through toPython, which maps each
 * JSON value to the matching Python object. The text, CSV and HTML methods call the library's
 * renderers on the star directly.
 */
#include "system.h"

#include <string>
#include <vector>

#include "orvane/generation/report.h"
#include "orvane/generation/star_text.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "orvane/survey/worlds.h"

namespace py = pybind11;
using Json = nlohmann::ordered_json;

namespace orvane::python {
namespace {

// A field's attribute: its export name, or star_class for "class", a word Python keeps.
std::string attributeName(const std::string& field) {
  // Python's keyword.iskeyword decides, so "class" becomes star_class. Any other export name that
  // is a Python keyword would get the same prefix.
  return py::module_::import("keyword").attr("iskeyword")(field).cast<bool>() ? "star_" + field
                                                                               : field;
}

// The fields of a slot, in the export's order: the CSV header's columns after the star's.
std::vector<std::string> slotFields() {
  // The star's own field names come from a default Star's JSON. Only their names are used, not
  // their values.
  const Json star = systemJson(Star())["star"];
  std::string header = csvHeader();
  // The header is cut at its carriage return, dropping the line ending before it is split.
  header.erase(header.find('\r'));
  std::vector<std::string> columns;
  std::size_t start = 0;
  // The header is split on commas, and the last column is taken to the end when find returns npos.
  // For example, "key,a,b" gives key, a and b.
  for (;;) {
    const std::size_t comma = header.find(',', start);
    columns.push_back(header.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::vector<std::string> fields;
  for (const std::string& column : columns) {
    // Whatever is neither the key nor a star field belongs to the slot, and the columns keep the
    // CSV's order.
    if (column != "key" && !star.contains(column)) fields.push_back(column);
  }
  return fields;
}

py::list csvRowsOf(const Star& star) {
  const py::module_ io = py::module_::import("io");
  const py::module_ csv = py::module_::import("csv");
  // newline="" leaves the \r\n line endings for the csv module to handle, and DictReader takes the
  // header row as each dict's keys.
  const py::object text = io.attr("StringIO")(csvHeader() + csvRows(star), py::arg("newline") = "");
  return py::list(csv.attr("DictReader")(text));
}

// A notebook puts a cell's HTML into its own page: the sheet, a page with its own styles (for its
// body, its headings...), goes into a frame of its own, where they cannot restyle the notebook.
std::string framedSheet(const Star& star) {
  // The title and the whole sheet are HTML-escaped, so quotes in the page cannot end the srcdoc
  // attribute early.
  return "<iframe title=\"" + htmlEscape("The sheet of " + std::to_string(star.key)) +
         "\" srcdoc=\"" + htmlEscape(htmlSheet(star, {star.key})) +
         "\" style=\"width: 100%; height: 60em; border: 1px solid #ccc\"></iframe>";
}

}  // namespace

const Json& System::json() const {
  // The JSON is built on the first call and kept, so repeated attribute reads do not re-export the
  // star.
  if (!json_) json_ = systemJson(*star_);
  return *json_;
}

py::object toPython(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return py::bool_(value.get<bool>());
    // Signed and unsigned integers are read separately, so an unsigned value above INT64_MAX still
    // reaches Python unchanged.
    case Json::value_t::number_integer:
      return py::int_(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return py::int_(value.get<uint64_t>());
    case Json::value_t::number_float:
      return py::float_(value.get<double>());
    case Json::value_t::string:
      return py::str(value.get_ref<const std::string&>());
    case Json::value_t::array: {
      py::list list;
      for (const Json& item : value) list.append(toPython(item));
      return std::move(list);
    }
    case Json::value_t::object: {
      py::dict dict;
      for (const auto& item : value.items()) dict[py::str(item.key())] = toPython(item.value());
      return std::move(dict);
    }
    // Null and any other JSON type not listed above become None.
    default:
      return py::none();
  }
}

void bindSystem(py::module_& m) {
  py::class_<Slot> slot(m, "Slot",
                        "A reported slot of a system: its fields are named as in the JSON export "
                        "(orvane-roll -f json).");
  // One read-only property per slot field. Each lambda captures its own copy of the field name.
  for (const std::string& field : slotFields()) {
    slot.def_property_readonly(
        field.c_str(), [field](const Slot& s) { return toPython(s.json[field]); },
        ("the slot's " + field + ", as the JSON export gives it").c_str());
  }
  slot.def("to_dict", [](const Slot& s) { return toPython(s.json); },
           "The slot's object of the JSON export.")
      .def("__repr__", [](const Slot& s) {
        // A slot whose type is null shows "?" in place of a type.
        return "<orvane.Slot " + std::to_string(s.json["number"].get<int64_t>()) + " " +
               (s.json["type"].is_null() ? "?" : s.json["type"].get<std::string>()) + ">";
      });

  // Held by shared_ptr, which is how roll, Finder and Hex hand Systems to Python.
  py::class_<System, std::shared_ptr<System>> system(
      m, "System",
      "The system of a key: the first generation of a fresh star, as orvane-roll KEY prints it.\n"
      "Its star's fields are attributes named as in the JSON export (star_class for 'class'),\n"
      "with key and planets (the reported slots, each a Slot).");
  system.def_property_readonly(
      "key", [](const System& s) { return s.star().key; }, "the key");
  const Json blank = systemJson(Star());
  for (const auto& item : blank["star"].items()) {
    const std::string field = item.key();
    // Attribute names go through attributeName, but each lambda reads the JSON under the export
    // name it captured.
    system.def_property_readonly(
        attributeName(field).c_str(),
        [field](const System& s) { return toPython(s.json()["star"][field]); },
        ("the star's " + field + ", as the JSON export gives it").c_str());
  }
  system
      .def_property_readonly(
          "planets",
          [](const System& s) {
            py::list slots;
            // Each access builds a new list, with one Slot per planet object copied from the
            // cached JSON.
            for (const Json& item : s.json()["planets"]) slots.append(py::cast(Slot{item}));
            return slots;
          },
          "the reported slots, in order, each a Slot")
      .def("to_dict", [](const System& s) { return toPython(s.json()); },
           "The system as orvane-roll -f json KEY gives it, as json.loads reads that.")
      .def("csv_rows", [](const System& s) { return csvRowsOf(s.star()); },
           "The rows of orvane-roll -f csv KEY, as csv.DictReader reads them: one dict per\n"
           "reported slot (one with empty slot columns for a system without slots).")
      .def("report", [](const System& s) { return reportText(s.star()); },
           "The report that orvane-roll KEY prints after the trace.")
      .def("trace", [](const System& s) { return traceText(s.star().key); },
           "The dice trace that orvane-roll KEY prints before the report.")
      .def("sheet", [](const System& s) { return htmlSheet(s.star(), {s.star().key}); },
           "The system's sheet, as orvane-roll -f html --no-catalogue KEY writes it.")
      .def("_repr_html_", [](const System& s) { return framedSheet(s.star()); },
           "The sheet in a frame of its own, which a notebook shows when a System is a cell's\n"
           "value.")
      .def("__repr__", [](const System& s) {
        // An empty Filter is passed, so the line does not depend on any search's filters.
        return "<orvane.System " + summaryLine(s.star(), Filter{}) + ">";
      });
}

}  // namespace orvane::python
