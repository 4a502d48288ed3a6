// The catalogue: one entry per key in one SQLite file, read and changed by several programs at
// once. Every method returns false with a reason that names the file when it fails; nothing is
// printed. Every change is one transaction: a process killed at any moment leaves each change
// whole or absent.
//
// The file is checked before SQLite opens it: a file that is not an Orvane catalogue (another
// program's database, text, random or no bytes) or that a newer Orvane wrote is refused and left
// exactly as it was. Reading never creates anything: a missing file reads as an empty catalogue.
// A catalogue opened for writing is created (and, in the default place, its folder with mode
// 0700) by its first change. A read-only file still reads; a change then fails with the reason.
//
// Use:
//   orvane::Catalogue catalogue;
//   std::string reason;
//   if (!catalogue.open(location, orvane::CatalogueAccess::Write, reason)) fail(reason);
//   catalogue.setName(1765500179, "Kepler's Rest", reason);
//   std::optional<orvane::CatalogueEntry> entry;
//   catalogue.get(1765500179, entry, reason);
#pragma once

#include <cstdint>
#include <ctime>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane/catalogue/entry.h"
#include "orvane/catalogue/entry_json.h"
#include "orvane/catalogue/location.h"

namespace orvane {

enum class CatalogueAccess { Read, Write };

// How a read or a change waits while another program holds the file.
struct BusyWait {
  int timeoutMs = 10000;
  // Called as each wait begins, on the thread that waits.
  std::function<void()> onWait;
  // Asked between tries: true ends the wait at once, and what waited fails as after the timeout.
  std::function<bool()> giveUp;
  // Asked as each wait begins (at `now`): when the wait it continues began, so that several
  // statements held up by one hold share one timeout. Unset: each wait begins now.
  std::function<std::chrono::steady_clock::time_point(std::chrono::steady_clock::time_point now)>
      since;
};

// The schema this Orvane writes; a file with a higher number is refused.
inline constexpr int kCatalogueVersion = 1;

class Catalogue {
 public:
  Catalogue();
  ~Catalogue();  // rolls back a batch that was not committed
  Catalogue(Catalogue&&) noexcept;
  Catalogue& operator=(Catalogue&&) noexcept;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Opens the catalogue at `location` (a path alone is a location that makes no folders). Any
  // catalogue held before is closed first.
  bool open(const CatalogueLocation& location, CatalogueAccess access, std::string& reason);
  bool open(const std::string& path, CatalogueAccess access, std::string& reason);
  bool isOpen() const;
  const std::string& path() const;
  // A catalogue named by --catalogue or $ORVANE_CATALOGUE that has no file yet reads as empty,
  // as a typo in its name would: then the sentence a reader prints once to say so ("there is no
  // catalogue at PATH yet"). Empty when the file is there, and for the default place, which has
  // none until its first change.
  std::string absentNote() const;

  // ---- reading
  // The entry of `key`, or nullopt when it is not catalogued.
  bool get(int32_t key, std::optional<CatalogueEntry>& entry, std::string& reason);
  // Each entry in key order (only those with `tag`, unless it is empty), one at a time: a long
  // catalogue is never held whole. `each` returns false to stop early.
  bool forEach(const std::string& tag, const std::function<bool(const CatalogueEntry&)>& each,
               std::string& reason);
  // The nearest catalogued key after (`forward`) or before `key`; nullopt at either end.
  bool neighbour(int32_t key, bool forward, std::optional<int32_t>& found, std::string& reason);

  // ---- changing, one transaction each
  // Sets the name of `key`, adding its entry when it is not there.
  bool setName(int32_t key, const std::string& name, std::string& reason);
  // Removes the entries of `keys` (a key given twice is one key); those that were not there are
  // put in `missing`, and the others are still removed.
  bool remove(const std::vector<int32_t>& keys, std::vector<int32_t>& missing, std::string& reason);

  // ---- many changes in one transaction
  // begin() waits for other writers (up to the busy timeout) and takes the catalogue for this
  // batch; commit() makes every change since begin() lasting at once; rollback(), or a failed
  // change, commit or destruction without commit, undoes them all.
  bool begin(std::string& reason);
  enum class Put { Added, Updated, Missing };
  // Adds `key` with `change` applied, or applies it to the entry that is there. With
  // `mustExist`, a key that is not there is left out and reported as Missing.
  bool put(int32_t key, const EntryChange& change, bool mustExist, Put& result,
           std::string& reason);
  // An entry as read from an export. A new key is added with the entry's times (Added). An entry
  // that is there gains the line's tags and takes the line's name and notes only when the line
  // was changed later than the entry: someone's older copy never overwrites newer work. The
  // line's time is its "changed", else its "added", else now. The entry's `changed` becomes the
  // later of the two. Updated: the entry changed; Kept: the catalogue's name or notes differ
  // from the line's and were kept, being newer (its tags may still have gained the line's);
  // Unchanged: the line holds nothing the entry does not.
  enum class Imported { Added, Updated, Kept, Unchanged };
  bool import(const ImportedEntry& imported, Imported& result, std::string& reason);
  bool commit(std::string& reason);
  void rollback();

  // How reads and changes wait for another program that holds the file: 10 s, silently, unless
  // set. Kept across open().
  void setBusyWait(BusyWait wait);

  // The clock that stamps `added` and `changed`, in seconds since 1970; the system clock unless
  // a test sets another.
  void setClock(std::function<int64_t()> clock);

 private:
  struct State;
  // Closes the file, keeping the clock and the busy wait.
  void resetState();
  std::unique_ptr<State> state_;
};

}  // namespace orvane
