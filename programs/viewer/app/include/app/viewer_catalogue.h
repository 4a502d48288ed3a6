// The catalogue as the viewer uses it: opened at start without creating anything, read for the
// title of each system shown and for [ and ], written by the name editor. A catalogue that cannot
// be used never stops the viewer: the viewer says why once and goes on showing systems. No
// window: what is to be said is handed out as lines for the loop to print and show.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orvane/catalogue/catalogue.h"
#include "orvane/survey/scan.h"

namespace orvane {

// The window's title for a catalogued system: "Orvane - Kepler's Rest (1765500179)", or
// "Orvane - 1765500179" for an entry without a name.
std::string catalogueTitle(const std::string& base, const CatalogueEntry& entry);

class ViewerCatalogue {
 public:
  // `given` is the --catalogue value, empty when the option was not given. Without `used`
  // (--no-catalogue) nothing is opened: no system has a name, and B, [ and ] say why.
  explicit ViewerCatalogue(std::string given, bool used = true)
      : given_(std::move(given)), used_(used) {}

  // Works out where the catalogue is and opens it. A missing file is an empty catalogue and is
  // left uncreated; a file that cannot be used is said why about.
  void open();

  // The entry of `key`, or nothing when it is not catalogued or the catalogue cannot be read.
  std::optional<CatalogueEntry> entry(int32_t key);
  // B: true when the catalogue can take a name for `key`, with `name` the one it has (empty when
  // it has none or is not catalogued); false, and a line that says why, when it cannot be used.
  bool startNaming(int32_t key, std::string& name);
  // ] (Forward) and [: the nearest catalogued key after or before `key`; nothing, and a line
  // that says why, when there is none.
  std::optional<int32_t> neighbour(int32_t key, Direction direction);
  // Sets the name of `key`, adding its entry when it is not there: the first name saved creates
  // the catalogue. False when it was not saved; a line says why either way.
  bool saveName(int32_t key, const std::string& name);

  // The lines to say since the last call, oldest first, each without the program's name.
  std::vector<std::string> takeLines();

 private:
  // True when the catalogue can be read, after one more try to open it when it could not.
  bool usable();
  // A reason the catalogue cannot be used, said once however often it comes back.
  void sayOnce(const std::string& reason);
  void say(std::string line) { lines_.push_back(std::move(line)); }
  // The catalogue's file, as a reminder that names it; the reason was said before.
  std::string unusableNote() const;

  std::string given_;
  bool used_ = true;
  Catalogue catalogue_;
  std::string path_;             // where the catalogue is; empty when no place was found
  bool opened_ = false;          // catalogue_ is open (the file may still be missing)
  bool missingAtOpen_ = false;   // opened before the file existed: another program may make it
  std::set<std::string> said_;   // the reasons said so far
  std::vector<std::string> lines_;
};

}  // namespace orvane
