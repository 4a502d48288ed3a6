// The catalogue as the viewer uses it: opened at start without creating anything, read for the
// title of each system shown and for [ and ], written by the name editor. A catalogue that cannot
// be used never stops the viewer: the viewer says why once and goes on showing systems. No
// window, and no thread of its own: CatalogueWorker runs it away from the drawing thread. What is
// to be said is handed out as lines for the loop to print and show.
//
// It follows the path, not the file it opened: before each read or write it looks at what is at
// the path now, and a file replaced, removed or back again is read from there on, in one line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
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

// What the name editor found when it opened: whether the catalogue was read, and the entry then.
struct NamingStart {
  bool read = false;
  std::optional<CatalogueEntry> entry;
};

class ViewerCatalogue {
 public:
  // How long a read or a save waits for another program that holds the file. Nothing waits on
  // it but the request itself, so it may be long.
  static constexpr int kBusyWaitMs = 60000;

  // `given` is the --catalogue value, empty when the option was not given. Without `used`
  // (--no-catalogue) nothing is opened: no system has a name, and B, [ and ] say why.
  explicit ViewerCatalogue(std::string given, bool used = true, int busyWaitMs = kBusyWaitMs);

  // Works out where the catalogue is and opens it. A missing file is an empty catalogue and is
  // left uncreated; a file that cannot be used is said why about.
  void open();

  // While another program holds the file: asked between tries, true stops the wait at once (the
  // request then fails as after the whole wait).
  void setGiveUp(std::function<bool()> giveUp) { giveUp_ = std::move(giveUp); }
  // A line said while a request waits, before its answer: called on the waiting thread. Without
  // one, such lines join the others.
  void setSayNow(std::function<void(std::string)> sayNow) { sayNow_ = std::move(sayNow); }
  // When the request about to be served was asked for. Requests asked for while one hold of the
  // file lasts share its wait: they fail together, with one line, when it is over, so that N
  // queued requests never wait N times as long. Unset: each request waits on its own.
  void setAskedAt(std::optional<std::chrono::steady_clock::time_point> at) { askedAt_ = at; }

  // The entry of `key`, or nothing when it is not catalogued or the catalogue cannot be read.
  std::optional<CatalogueEntry> entry(int32_t key);
  // B: what the catalogue has for `key`. Not read, with a line that says why, when it cannot be
  // used; the editor opens all the same.
  NamingStart startNaming(int32_t key);
  // The names of the catalogued keys from `first` to `last`, both included (the hexes of a
  // sector's map); nothing when the catalogue cannot be read, and a line says why.
  std::optional<std::map<int32_t, std::string>> names(int32_t first, int32_t last);
  // ] (Forward) and [: the nearest catalogued key after or before `key`; nothing, and a line
  // that says why, when there is none.
  std::optional<int32_t> neighbour(int32_t key, Direction direction);
  // Sets the name of `key`, adding its entry when it is not there: the first name saved creates
  // the catalogue, as does the first after the file was removed. `opened` is what the editor
  // found when it opened: an entry another program renamed since is said about. False when it
  // was not saved; a line says why either way. `saved` is the entry as it is now.
  bool saveName(int32_t key, const std::string& name, const NamingStart& opened = {},
                std::optional<CatalogueEntry>* saved = nullptr);

  // The lines to say since the last call, oldest first, each without the program's name.
  std::vector<std::string> takeLines();

 private:
  // The identity of a file: another file at the same path has another.
  struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
  };
  static std::optional<FileId> identify(const std::string& path);

  // True when the catalogue can be read, after one more try to open it when it could not; a file
  // at the path other than the open one is opened first.
  bool usable();
  // The file at the path is not the one open: open what is there, and say what happened.
  void followPath();
  // A reason the catalogue cannot be used, said once however often it comes back.
  void sayOnce(const std::string& reason);
  // A reason a read failed: said once until a request goes through (a busy catalogue fails
  // every read the same way; one line says it).
  void sayFailure(const std::string& reason);
  void say(std::string line) { lines_.push_back(std::move(line)); }
  // One request has gone through the catalogue: the next wait or failure is said again.
  void succeeded();
  // As each wait for another program begins.
  void waiting();
  // When the wait beginning `now` began: the hold it is part of, or now.
  std::chrono::steady_clock::time_point holdSince(std::chrono::steady_clock::time_point now);
  // The catalogue's file, as a reminder that names it; the reason was said before.
  std::string unusableNote() const;

  std::string given_;
  bool used_ = true;
  int busyWaitMs_ = kBusyWaitMs;
  Catalogue catalogue_;
  std::string path_;             // where the catalogue is; empty when no place was found
  bool opened_ = false;          // catalogue_ is open (the file may still be missing)
  std::optional<FileId> file_;   // the file at the path when it was opened; none if missing
  bool hadFile_ = false;         // a file was read here before: one there again is back
  std::set<std::string> said_;   // the reasons said so far
  std::set<std::string> failuresSaid_;  // since the last request that went through
  bool waitSaid_ = false;        // the busy catalogue was said, since the last one through
  std::function<bool()> giveUp_;
  std::function<void(std::string)> sayNow_;
  std::optional<std::chrono::steady_clock::time_point> askedAt_;
  // Since when another program holds the file, as the waits of this one hold count it.
  std::optional<std::chrono::steady_clock::time_point> holdSince_;
  bool sharedWait_ = false;  // the save under way waited as part of a hold
  std::vector<std::string> lines_;
};

}  // namespace orvane
