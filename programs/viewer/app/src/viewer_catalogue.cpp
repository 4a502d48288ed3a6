#include "app/viewer_catalogue.h"

#include <sys/stat.h>

#include "app/stepping.h"

namespace orvane {
namespace {

// A name as a message quotes it.
std::string quoted(const std::string& name) {
  return name.empty() ? "without a name" : "\"" + name + "\"";
}

// When the name of an entry was changed by another program between the editor's opening and
// its save: the line that says so, and what the save made of it. Empty when nothing was lost.
std::string changedMeanwhile(int32_t key, const NamingStart& opened,
                             const std::optional<CatalogueEntry>& there, const std::string& name) {
  if (!opened.read) return {};
  const std::string shownKey = std::to_string(key);
  if (opened.entry && !there) {
    const std::string label = opened.entry->name.empty() ? shownKey : opened.entry->name;
    return label + " was removed from the catalogue meanwhile; catalogued again " +
           (name.empty() ? "without a name" : "as \"" + name + "\"");
  }
  if (!there || there->name == name) return {};
  if (!opened.entry) {
    if (there->name.empty()) return {};
    return shownKey + " was named \"" + there->name + "\" meanwhile; now " + quoted(name);
  }
  if (there->name == opened.entry->name) return {};
  const std::string label = opened.entry->name.empty() ? shownKey : opened.entry->name;
  const std::string renamed = there->name.empty() ? " lost its name meanwhile; now "
                                                  : " was renamed \"" + there->name +
                                                        "\" meanwhile; now ";
  return label + renamed + quoted(name);
}

}  // namespace

std::string catalogueTitle(const std::string& base, const CatalogueEntry& entry) {
  const std::string key = std::to_string(entry.key);
  return base + " - " + (entry.name.empty() ? key : entry.name + " (" + key + ")");
}

ViewerCatalogue::ViewerCatalogue(std::string given, bool used, int busyWaitMs)
    : given_(std::move(given)), used_(used), busyWaitMs_(busyWaitMs) {
  BusyWait wait;
  wait.timeoutMs = busyWaitMs_;
  wait.onWait = [this] { waiting(); };
  wait.giveUp = [this] { return giveUp_ && giveUp_(); };
  wait.since = [this](std::chrono::steady_clock::time_point now) { return holdSince(now); };
  catalogue_.setBusyWait(std::move(wait));
}

std::optional<ViewerCatalogue::FileId> ViewerCatalogue::identify(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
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
  // Looked at before it is opened: a file put there in between is found different next time
  // and opened then, never taken for the one open.
  file_ = identify(path_);
  if (file_) hadFile_ = true;
  // For writing: the name editor writes. A missing file stays missing until then.
  if (!catalogue_.open(location, CatalogueAccess::Write, reason)) {
    sayOnce(reason);
    return;
  }
  opened_ = true;
}

void ViewerCatalogue::followPath() {
  const std::optional<FileId> now = identify(path_);
  if (now == file_) return;
  const bool replaced = file_ && now;
  const bool removed = file_ && !now;
  const bool back = !file_ && now && hadFile_;
  open();
  // A file that cannot be used says so itself, once; an empty place, made by another program
  // for the first time, is simply read.
  if (!opened_) return;
  if (replaced) say("the catalogue " + path_ + " was replaced; reading it again");
  if (removed) {
    say("the catalogue " + path_ + " was removed; the next name saved creates it again");
  }
  if (back) say("the catalogue " + path_ + " is there again; reading it");
}

bool ViewerCatalogue::usable() {
  // A catalogue that could not be used may have been mended or moved away since.
  if (!used_) return false;
  if (!opened_) {
    open();
  } else {
    followPath();
  }
  return opened_;
}

void ViewerCatalogue::sayOnce(const std::string& reason) {
  if (said_.insert(reason).second) say(reason);
}

void ViewerCatalogue::sayFailure(const std::string& reason) {
  if (failuresSaid_.insert(reason).second) say(reason);
}

void ViewerCatalogue::succeeded() {
  failuresSaid_.clear();
  waitSaid_ = false;
  holdSince_.reset();
}

std::chrono::steady_clock::time_point ViewerCatalogue::holdSince(
    std::chrono::steady_clock::time_point now) {
  if (!askedAt_) return now;
  sharedWait_ = true;
  if (holdSince_ && *askedAt_ < *holdSince_ + std::chrono::milliseconds(busyWaitMs_)) {
    return *holdSince_;
  }
  if (holdSince_) {
    // Asked for after the last hold's wait was over: a wait of its own, said as the first was.
    failuresSaid_.clear();
    waitSaid_ = false;
  }
  holdSince_ = now;
  return now;
}

void ViewerCatalogue::waiting() {
  if (waitSaid_) return;
  waitSaid_ = true;
  std::string line = "the catalogue " + path_ + " is busy; waiting up to " +
                     std::to_string(busyWaitMs_ / 1000) +
                     " seconds for the program that holds it";
  if (sayNow_) {
    sayNow_(std::move(line));
  } else {
    say(std::move(line));
  }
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
    sayFailure(reason);
    return std::nullopt;
  }
  succeeded();
  return found;
}

std::optional<std::map<int32_t, std::string>> ViewerCatalogue::names(int32_t first,
                                                                    int32_t last) {
  if (!usable()) return std::nullopt;
  std::map<int32_t, std::string> found;
  std::string reason;
  // In key order: the walk ends at the first key past the range.
  const bool read = catalogue_.forEach(
      "",
      [&](const CatalogueEntry& entry) {
        if (entry.key > last) return false;
        if (entry.key >= first && !entry.name.empty()) found[entry.key] = entry.name;
        return true;
      },
      reason);
  if (!read) {
    sayFailure(reason);
    return std::nullopt;
  }
  succeeded();
  return found;
}

NamingStart ViewerCatalogue::startNaming(int32_t key) {
  NamingStart start;
  const std::size_t before = lines_.size();
  if (!usable()) {
    // Unless the reason has just been said for the first time.
    if (lines_.size() == before) say("B has no catalogue to add the system to: " + unusableNote());
    return start;
  }
  std::string reason;
  if (!catalogue_.get(key, start.entry, reason)) {
    sayFailure(reason);
    return start;
  }
  succeeded();
  start.read = true;
  return start;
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
    sayFailure(reason);
    return std::nullopt;
  }
  succeeded();
  if (found) return found;
  std::optional<int32_t> other;
  std::optional<CatalogueEntry> shown;
  if (catalogue_.neighbour(key, !forward, other, reason) && !other &&
      catalogue_.get(key, shown, reason) && !shown) {
    say("the catalogue " + path_ + " holds no system yet; B adds the one shown");
    return std::nullopt;
  }
  const std::string shownKey = std::to_string(key);
  say(nothingFurther(
      "no catalogued system " + std::string(stepSide(direction)) + " key " + shownKey, direction));
  return std::nullopt;
}

bool ViewerCatalogue::saveName(int32_t key, const std::string& name, const NamingStart& opened,
                               std::optional<CatalogueEntry>* saved) {
  const std::size_t before = lines_.size();
  if (!usable()) {
    if (lines_.size() == before) say("the name was not saved: " + unusableNote());
    return false;
  }
  if (std::string problem = checkName(name); !problem.empty()) {
    say(problem);
    return false;
  }
  const bool creates = !file_;
  sharedWait_ = false;
  // What is there is read inside the change itself: nothing can come between the look and the
  // write.
  std::optional<CatalogueEntry> there;
  EntryChange change;
  change.name = name;
  Catalogue::Put result = Catalogue::Put::Added;
  std::string reason;
  const bool done = catalogue_.begin(reason) && catalogue_.get(key, there, reason) &&
                    catalogue_.put(key, change, false, result, reason) &&
                    (!saved || catalogue_.get(key, *saved, reason)) && catalogue_.commit(reason);
  if (!done) {
    catalogue_.rollback();
    // Saves that shared one wait fail with one line; any other failure is said each time.
    if (sharedWait_) {
      sayFailure(reason);
    } else {
      say(reason);
    }
    return false;
  }
  succeeded();
  if (creates) {
    // Made by this save: it is the file open now, not one that came from elsewhere.
    file_ = identify(path_);
    hadFile_ = true;
  }
  if (std::string meanwhile = changedMeanwhile(key, opened, there, name); !meanwhile.empty()) {
    say(std::move(meanwhile));
    return true;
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
