// Where the catalogue is: the file a program was given (--catalogue FILE), else
// $ORVANE_CATALOGUE, else $XDG_DATA_HOME/orvane/catalogue.sqlite3 ($XDG_DATA_HOME is
// ~/.local/share unless set to an absolute path). One catalogue per campaign is the expected use.
#pragma once

#include <string>

namespace orvane {

struct CatalogueLocation {
  std::string path;
  // Only the default place: its missing folders are made (mode 0700) when the catalogue is
  // first written. A file given by name gets no folders made for it.
  bool makeFolders = false;
};

// `given` is the --catalogue value, empty when the option was not given. False with a reason
// when no place can be worked out (no home folder).
bool locateCatalogue(const std::string& given, CatalogueLocation& location, std::string& reason);

}  // namespace orvane
