// The catalogue as command-line options, the same in orvane-roll, orvane and orvane-catalogue:
//   --catalogue FILE   the catalogue to read (default: $ORVANE_CATALOGUE, or else the default one)
//   --no-catalogue     leave the catalogue out
//   --notes            show the catalogue's notes too
// Each program says in its own words what an option does there, and takes only those it has;
// the value's name, the default, the sentences for options that do not go together and for a
// --catalogue without a file name are written here once.
//
// Use:
//   orvane::OptionSet options("orvane");
//   orvane::CatalogueOptions catalogue(options);  // `options` must outlive it
//   catalogue.addCatalogue("the catalogue that B names systems in");
//   catalogue.addNoCatalogue("the window leaves the catalogue out");
//   options.parse(argc, argv);
//   if (const std::string problem = catalogue.problem(); !problem.empty()) ...
#pragma once

#include <string>
#include <vector>

#include "orvane/cli/options.h"

namespace orvane {

class CatalogueOptions {
 public:
  explicit CatalogueOptions(OptionSet& options) : options_(options) {}
  CatalogueOptions(const CatalogueOptions&) = delete;  // the App writes into this object
  CatalogueOptions& operator=(const CatalogueOptions&) = delete;

  // Each registers its option, in the set's current section, with `help` as what it does; those
  // that do not go together with one added before are excluded from it.
  CLI::Option* addCatalogue(const std::string& help);
  CLI::Option* addNoCatalogue(const std::string& help);
  CLI::Option* addNotes(const std::string& help);

  // After parsing: what is wrong with the options given ("--catalogue needs a file name"), or "".
  std::string problem() const;

  const std::string& file() const { return file_; }  // as given; "" when not given
  bool leftOut() const { return leftOut_; }          // --no-catalogue
  bool notes() const { return notes_; }              // --notes
  // The options added, in the order above: for a program that takes them only in some runs.
  const std::vector<CLI::Option*>& options() const { return added_; }

 private:
  OptionSet& options_;
  std::string file_;
  bool leftOut_ = false;
  bool notes_ = false;
  CLI::Option* catalogueOption_ = nullptr;
  CLI::Option* noCatalogueOption_ = nullptr;
  std::vector<CLI::Option*> added_;
};

}  // namespace orvane
