// orvane.Catalogue and orvane.CatalogueError: the campaign catalogue through the library the
// programs use, with its transactions, limits and refusals.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace orvane::python {

void bindCatalogue(pybind11::module_& m);

}  // namespace orvane::python
