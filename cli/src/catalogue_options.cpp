/*
 * Adds the catalogue options to an OptionSet on demand (--catalogue FILE, --no-catalogue and
 * --notes) and records each one added in added_. Where two of them clash, the rule refusing them
 * together is set up as soon as both are present. After parsing, problem() reports a --catalogue
 * given with no file name.
 */
#include "orvane/cli/catalogue_options.h"

namespace orvane {

CLI::Option* CatalogueOptions::addCatalogue(const std::string& help) {
  catalogueOption_ = options_.add({"--catalogue", help, "FILE", "a file name", "",
                                   "$ORVANE_CATALOGUE, or else the default catalogue"},
                                  file_);
  // Whichever of addCatalogue and addNoCatalogue runs second makes the exclusion, so either order
  // refuses the two options together.
  if (noCatalogueOption_ != nullptr) {
    options_.exclude(noCatalogueOption_, catalogueOption_,
                     "--catalogue and --no-catalogue do not go together");
  }
  added_.push_back(catalogueOption_);
  return catalogueOption_;
}

CLI::Option* CatalogueOptions::addNoCatalogue(const std::string& help) {
  noCatalogueOption_ = options_.flag({"--no-catalogue", help}, leftOut_);
  if (catalogueOption_ != nullptr) {
    options_.exclude(noCatalogueOption_, catalogueOption_,
                     "--catalogue and --no-catalogue do not go together");
  }
  added_.push_back(noCatalogueOption_);
  return noCatalogueOption_;
}

CLI::Option* CatalogueOptions::addNotes(const std::string& help) {
  CLI::Option* notesOption = options_.flag({"--notes", help}, notes_);
  // Only a --no-catalogue already added is excluded here, and addNoCatalogue does not look back
  // for --notes, so --notes must be added after --no-catalogue for the pair to be refused.
  if (noCatalogueOption_ != nullptr) {
    options_.exclude(notesOption, noCatalogueOption_,
                     "--notes and --no-catalogue do not go together");
  }
  added_.push_back(notesOption);
  return notesOption;
}

// Reads what CLI11 wrote into file_, so it is meaningful only after parsing; an empty string means
// nothing is wrong.
std::string CatalogueOptions::problem() const {
  // CLI11 takes "--catalogue ''" as given, with nothing to open.
  if (catalogueOption_ != nullptr && OptionSet::given(catalogueOption_) && file_.empty()) {
    return "--catalogue needs a file name";
  }
  return {};
}

}  // namespace orvane
