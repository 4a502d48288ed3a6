// A rolled system as Python sees it: the C++ record, with its JSON export made the first time a
// field is asked for, so that rolling many keys costs little more than rolling them.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "orvane/generation/star.h"

namespace orvane::python {

class System {
 public:
  explicit System(std::unique_ptr<Star> star) : star_(std::move(star)) {}
  const Star& star() const { return *star_; }
  // systemJson(star()), made once.
  const nlohmann::ordered_json& json() const;

 private:
  std::unique_ptr<Star> star_;
  mutable std::optional<nlohmann::ordered_json> json_;
};

// A reported slot: its object of the JSON export.
struct Slot {
  nlohmann::ordered_json json;
};

// The JSON's value as Python's json module reads the program's output: null as None, objects as
// dicts in their order.
pybind11::object toPython(const nlohmann::ordered_json& value);

// Adds System and Slot to the module, each field of the export an attribute.
void bindSystem(pybind11::module_& m);

}  // namespace orvane::python
