#include "app/viewer_catalogue.h"

#include <sys/stat.h>

namespace orvane {
namespace {

bool fileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string catalogueTitle(const std::string& base, const CatalogueEntry& entry) {
  const std::string key = std::to_string(entry.key);
  return base + " - " + (entry.name.empty() ? key : entry.name + " (" + key + ")");
}

void ViewerCatalogue::open() {
  opened_ = false;
  if (!used_) return;
  CatalogueLocation location;
  std::string reason;
  if (!locateCatalogue(given_, location, reason)) {
    sayOnce(reason);
    return;
  }
  path_ = location.path;
  missingAtOpen_ = !fileExists(path_);
  // For writing: the name editor writes. A missing file stays missing until then.
  if (!catalogue_.open(location, CatalogueAccess::Write, reason)) {
    sayOnce(reason);
    return;
  }
  opened_ = true;
}

bool ViewerCatalogue::usable() {
  // A catalogue that could not be used may have been mended or moved away since; one that was
  // missing may have been made by another program (orvane-catalogue add, say).
  if (!used_) return false;
  if (!opened_ || (missingAtOpen_ && fileExists(path_))) open();
  return opened_;
}

void ViewerCatalogue::sayOnce(const std::string& reason) {
  if (said_.insert(reason).second) say(reason);
}

std::string ViewerCatalogue::unusableNote() const {
  if (!used_) return "--no-catalogue leaves it out";
  return path_.empty() ? "no place for it was found" : path_ + " cannot be used";
}

std::optional<CatalogueEntry> ViewerCatalogue::entry(int32_t key) {
  if (!usable()) return std::nullopt;
  std::optional<CatalogueEntry> found;
  std::string reason;
  if (!catalogue_.get(key, found, reason)) {
    sayOnce(reason);
    return std::nullopt;
  }
  return found;
}

bool ViewerCatalogue::startNaming(int32_t key, std::string& name) {
  name.clear();
  const std::size_t before = lines_.size();
  if (!usable()) {
    // Unless the reason has just been said for the first time.
    if (lines_.size() == before) say("B has no catalogue to add the system to: " + unusableNote());
    return false;
  }
  std::optional<CatalogueEntry> found;
  std::string reason;
  if (!catalogue_.get(key, found, reason)) {
    say(reason);
    return false;
  }
  if (found) name = found->name;
  return true;
}

std::optional<int32_t> ViewerCatalogue::neighbour(int32_t key, Direction direction) {
  const bool forward = direction == Direction::Forward;
  const std::size_t before = lines_.size();
  if (!usable()) {
    if (lines_.size() == before) {
      say(std::string(forward ? "]" : "[") + " has no catalogue to step through: " +
          unusableNote());
    }
    return std::nullopt;
  }
  std::optional<int32_t> found;
  std::string reason;
  if (!catalogue_.neighbour(key, forward, found, reason)) {
    say(reason);
    return std::nullopt;
  }
  if (found) return found;
  std::optional<int32_t> other;
  std::optional<CatalogueEntry> shown;
  if (catalogue_.neighbour(key, !forward, other, reason) && !other &&
      catalogue_.get(key, shown, reason) && !shown) {
    say("the catalogue " + path_ + " holds no system yet; B adds the one shown");
    return std::nullopt;
  }
  const std::string shownKey = std::to_string(key);
  say(forward ? "no catalogued system after key " + shownKey + "; there is nothing further"
              : "no catalogued system before key " + shownKey + "; there is nothing further back");
  return std::nullopt;
}

bool ViewerCatalogue::saveName(int32_t key, const std::string& name) {
  const std::size_t before = lines_.size();
  if (!usable()) {
    if (lines_.size() == before) say("the name was not saved: " + unusableNote());
    return false;
  }
  if (std::string problem = checkName(name); !problem.empty()) {
    say(problem);
    return false;
  }
  std::string reason;
  if (!catalogue_.setName(key, name, reason)) {
    say(reason);
    return false;
  }
  const std::string shownKey = std::to_string(key);
  say(name.empty() ? "catalogued " + shownKey + " without a name in " + path_
                   : "catalogued " + shownKey + " as \"" + name + "\" in " + path_);
  return true;
}

std::vector<std::string> ViewerCatalogue::takeLines() {
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

}  // namespace orvane
