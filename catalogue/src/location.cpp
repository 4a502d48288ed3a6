/*
 * Chooses where the catalogue file lives: a given path first, then $ORVANE_CATALOGUE, else
 * orvane/catalogue.sqlite3 under an absolute $XDG_DATA_HOME or the home folder's .local/share. It
 * returns false with a reason only when no home folder can be found.
 */
#include "orvane/catalogue/location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {
namespace {

// An environment variable's value; empty when unset.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  // An unset or empty $HOME falls back to the user's password entry; a missing entry or folder
  // gives an empty home.
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

}  // namespace

bool locateCatalogue(const std::string& given, CatalogueLocation& location, std::string& reason) {
  // Resets the location so that an object used before keeps no makeFolders from an earlier call.
  location = {};
  if (!given.empty()) {
    location.path = given;
    return true;
  }
  location.path = environment("ORVANE_CATALOGUE");
  if (!location.path.empty()) return true;
  // The XDG base directories say a relative $XDG_DATA_HOME is to be ignored.
  std::string data = environment("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') {
    const std::string home = homeFolder();
    if (home.empty()) {
      reason =
          "no place for the catalogue: neither $HOME nor $XDG_DATA_HOME is set; "
          "give one with --catalogue FILE or $ORVANE_CATALOGUE";
      return false;
    }
    data = home + "/.local/share";
  }
  location.path = data + "/orvane/catalogue.sqlite3";
  // Only this default path asks for its folders to be made; a given path or $ORVANE_CATALOGUE is
  // taken as it stands.
  location.makeFolders = true;
  return true;
}

}  // namespace orvane
