// What each command of orvane-catalogue does, over the catalogue library. Each prints its own
// messages after the program's name and returns the exit status.
#pragma once

#include "catalogue_request.h"

namespace orvane {

int addKeys(const CatalogueRequest& r);
int editEntry(const CatalogueRequest& r);
int removeKeys(const CatalogueRequest& r);
int listEntries(const CatalogueRequest& r);
int showEntry(const CatalogueRequest& r);
int exportEntries(const CatalogueRequest& r);
int importEntries(const CatalogueRequest& r);

}  // namespace orvane
