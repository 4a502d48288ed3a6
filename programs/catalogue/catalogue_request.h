// orvane-catalogue's command line, read into a Request: one command (add, edit, remove, list,
// show, export, import) with its keys and options. Reads nothing but the arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/catalogue/entry.h"
#include "orvane/cli/options.h"
#include "orvane/cli/printer.h"

namespace orvane {

enum class CatalogueCommand { Add, Edit, Remove, List, Show, Export, Import };

struct CatalogueRequest {
  CatalogueCommand command = CatalogueCommand::List;
  std::string catalogueFile;  // --catalogue; empty: $ORVANE_CATALOGUE or the default place
  std::vector<int32_t> keys;
  bool keysFromInput = false;  // add -
  EntryChange change;          // add and edit
  std::string noteFile;        // edit --note-file; "-" for standard input
  std::string tag;             // list --tag
  Format format = Format::Text;
  bool notes = false;      // list -f html --notes
  std::string file = "-";  // export's output, import's input
};

// The request, or UsageError with the one line that names what is wrong. The options are
// registered in `options`, which says whether --help or --version was asked (the request is
// then empty) and makes the options' part of --help: with a command, that command's options;
// without, every option.
CatalogueRequest readCatalogueRequest(OptionSet& options, int argc, const char* const* argv);

extern const char kCatalogueUsage[];         // the synopsis of each command
extern const char kCatalogueSynopsis[];      // the line under a usage error
extern const char kCatalogueCommands[];      // --help's text before the options
std::string catalogueAfterOptions();         // and after them

}  // namespace orvane
