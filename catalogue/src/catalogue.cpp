#include "orvane/catalogue/catalogue.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "catalogue_file.h"
#include "sqlite.h"

namespace orvane {
namespace {

// Entries read at a time by forEach: the file is locked only while a page is read, so a slow
// reader of the list (a pager, a pipe) never holds a writer up.
constexpr int kPageSize = 512;

constexpr char kEntryColumns[] =
    "SELECT key, name, notes, added, changed,"
    " (SELECT group_concat(tag, ' ') FROM (SELECT tag FROM tag t WHERE t.key = e.key ORDER BY tag))"
    " FROM entry e ";

std::vector<std::string> splitTags(const std::string& joined) {
  std::vector<std::string> tags;
  for (std::size_t at = 0; at < joined.size();) {
    const std::size_t space = std::min(joined.find(' ', at), joined.size());
    tags.push_back(joined.substr(at, space - at));
    at = space + 1;
  }
  return tags;
}

CatalogueEntry readEntry(const sql::Statement& row) {
  CatalogueEntry entry;
  entry.key = static_cast<int32_t>(row.integer(0));
  entry.name = row.text(1);
  entry.notes = row.text(2);
  entry.added = row.text(3);
  entry.changed = row.text(4);
  entry.tags = splitTags(row.text(5));
  return entry;
}

// Why a write was refused as read-only, in the system's words where it has them.
std::string whyReadOnly(const std::string& path) {
  if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  // The rollback journal is made beside the file, so its folder must be writable too.
  if (access(folderOf(path).c_str(), W_OK) != 0) {
    return "its folder " + folderOf(path) + ": " + std::strerror(errno);
  }
  return "the file system or file is read-only";
}

}  // namespace

// The state of SQLite's busy handler for a BusyWait.
struct Waiting {
  BusyWait wait;
  std::chrono::steady_clock::time_point since;
};

namespace {

// SQLite's busy handler: called with the number of tries so far each time the file is found
// held; a nonzero answer tries again.
int waitWhileBusy(void* data, int tries) {
  auto& waiting = *static_cast<Waiting*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) {
    waiting.since = waiting.wait.since ? waiting.wait.since(now) : now;
    if (waiting.wait.onWait) waiting.wait.onWait();
  }
  if (waiting.wait.giveUp && waiting.wait.giveUp()) return 0;
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - waiting.since).count();
  if (waited >= waiting.wait.timeoutMs) return 0;
  // Short steps first, as SQLite's own timeout takes them: most holds last a few milliseconds.
  static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  const int step =
      kSteps[std::min<std::size_t>(static_cast<std::size_t>(tries), std::size(kSteps) - 1)];
  std::this_thread::sleep_for(std::chrono::milliseconds(
      std::min<long long>(step, std::max<long long>(0, waiting.wait.timeoutMs - waited))));
  return 1;
}

}  // namespace

// The statements, prepared once per connection.
struct Statements {
  explicit Statements(sqlite3* db)
      : entry(db, (std::string(kEntryColumns) + "WHERE key = ?1").c_str()),
        page(db, (std::string(kEntryColumns) + "WHERE key > ?1 ORDER BY key LIMIT ?2").c_str()),
        taggedPage(db, (std::string(kEntryColumns) +
                        "WHERE key > ?1 AND EXISTS (SELECT 1 FROM tag t WHERE t.key = e.key AND "
                        "t.tag = ?3) ORDER BY key LIMIT ?2")
                           .c_str()),
        after(db, "SELECT key FROM entry WHERE key > ?1 ORDER BY key LIMIT 1"),
        before(db, "SELECT key FROM entry WHERE key < ?1 ORDER BY key DESC LIMIT 1"),
        exists(db, "SELECT 1 FROM entry WHERE key = ?1"),
        insert(db,
               "INSERT INTO entry (key, name, notes, added, changed) VALUES (?1, ?2, ?3, ?4, ?5)"
               " ON CONFLICT (key) DO NOTHING"),
        setName(db, "UPDATE entry SET name = ?2 WHERE key = ?1 AND name <> ?2"),
        setNotes(db, "UPDATE entry SET notes = ?2 WHERE key = ?1 AND notes <> ?2"),
        addTag(db, "INSERT INTO tag (key, tag) VALUES (?1, ?2) ON CONFLICT DO NOTHING"),
        removeTag(db, "DELETE FROM tag WHERE key = ?1 AND tag = ?2"),
        touch(db, "UPDATE entry SET changed = ?2 WHERE key = ?1"),
        replace(db, "UPDATE entry SET name = ?2, notes = ?3, changed = ?4 WHERE key = ?1"),
        removeTags(db, "DELETE FROM tag WHERE key = ?1"),
        removeEntry(db, "DELETE FROM entry WHERE key = ?1") {}

  sql::Statement entry, page, taggedPage, after, before, exists, insert, setName, setNotes, addTag,
      removeTag, touch, replace, removeTags, removeEntry;
};

struct Catalogue::State {
  CatalogueLocation location;
  CatalogueAccess access = CatalogueAccess::Read;
  sql::Database db;  // none while the file does not exist
  std::unique_ptr<Statements> statements;
  std::function<int64_t()> clock = [] {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  };
  bool inBatch = false;
  std::string now;  // the batch's time stamp
  // Where the busy handler of the connection keeps its state: its address must not move.
  std::unique_ptr<Waiting> waiting = std::make_unique<Waiting>();

  ~State() {
    statements.reset();  // before the connection they belong to
  }

  // The reason for a failure, naming the file.
  std::string reasonFor(const sql::Failure& failure, bool writing) const {
    const std::string& path = location.path;
    std::string why;
    // The open file is no longer at its path: not a read-only file system, whatever SQLite's
    // first words are.
    if (failure.code == SQLITE_READONLY_DBMOVED) {
      return (writing ? "cannot change the catalogue " : "cannot read the catalogue ") + path +
             ": it was moved or removed while open; try again";
    }
    switch (failure.code & 0xFF) {
      case SQLITE_READONLY:
        why = whyReadOnly(path);
        break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        why = "another program has been changing it for over " +
              std::to_string(waiting->wait.timeoutMs / 1000) + " seconds; try again";
        break;
      case SQLITE_NOTADB:  // an SQLite header over something SQLite cannot read
        return notACatalogue(path, failureWords(failure));
      default:
        why = failureWords(failure);
    }
    return (writing ? "cannot change the catalogue " : "cannot read the catalogue ") + path + ": " +
           why;
  }

  // Opens the existing file. Read and write alike open it for writing when the file allows, so
  // that a change left half-made by a killed program is rolled back by the next one to read it.
  void connect() {
    const bool writable = ::access(location.path.c_str(), W_OK) == 0;
    statements.reset();
    db = sql::openExisting(location.path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    sqlite3_busy_handler(db.get(), waitWhileBusy, waiting.get());
  }

  Statements& prepared() {
    if (!statements) statements = std::make_unique<Statements>(db.get());
    return *statements;
  }

  // The version the file says it is, read through SQLite (it may have changed since the check).
  int version() {
    sql::Statement pragma(db.get(), "PRAGMA user_version");
    return pragma.step() ? static_cast<int>(pragma.integer(0)) : 0;
  }
};

Catalogue::Catalogue() : state_(std::make_unique<State>()) {}
Catalogue::~Catalogue() { rollback(); }
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;

bool Catalogue::isOpen() const { return !state_->location.path.empty(); }

std::string Catalogue::absentNote() const {
  // Only the default place makes its folders: a catalogue there is missing until its first change,
  // which is no one's typo.
  if (!isOpen() || state_->db || state_->location.makeFolders) return {};
  return "there is no catalogue at " + state_->location.path + " yet";
}
const std::string& Catalogue::path() const { return state_->location.path; }
void Catalogue::resetState() {
  // What the user of the catalogue set stays: the clock and the way to wait.
  auto clock = std::move(state_->clock);
  auto waiting = std::move(state_->waiting);
  state_ = std::make_unique<State>();
  state_->clock = std::move(clock);
  state_->waiting = std::move(waiting);
}

void Catalogue::setBusyWait(BusyWait wait) { state_->waiting->wait = std::move(wait); }
void Catalogue::setClock(std::function<int64_t()> clock) { state_->clock = std::move(clock); }

bool Catalogue::open(const std::string& path, CatalogueAccess access, std::string& reason) {
  return open(CatalogueLocation{path, false}, access, reason);
}

bool Catalogue::open(const CatalogueLocation& location, CatalogueAccess access,
                     std::string& reason) {
  rollback();
  resetState();
  const FileCheck check = checkCatalogueFile(location.path);
  if (check.state == FileState::Refused || check.state == FileState::Unreadable) {
    reason = check.reason;
    return false;
  }
  state_->location = location;
  state_->access = access;
  if (check.state == FileState::Missing) return true;
  try {
    state_->connect();
    if (check.version < kCatalogueVersion) {
      // An older catalogue is brought up to date by the first program that may write to it.
      if (access != CatalogueAccess::Write) {
        reason = location.path + " is a catalogue of an older Orvane (version " +
                 std::to_string(check.version) + "); change it once to bring it up to date";
        resetState();
        return false;
      }
      sql::execute(state_->db.get(), "BEGIN IMMEDIATE");
      const int version = state_->version();
      if (version < kCatalogueVersion) upgradeSchema(state_->db.get(), version);
      sql::execute(state_->db.get(), "COMMIT");
    }
  } catch (const sql::Failure& failure) {
    reason = state_->reasonFor(failure, false);
    resetState();
    return false;
  }
  return true;
}

bool Catalogue::get(int32_t key, std::optional<CatalogueEntry>& entry, std::string& reason) {
  entry.reset();
  if (!state_->db) return true;
  try {
    sql::Statement& select = state_->prepared().entry.start().bind(1, key);
    if (select.step()) entry = readEntry(select);
    select.finish();
  } catch (const sql::Failure& failure) {
    reason = state_->reasonFor(failure, false);
    return false;
  }
  return true;
}

bool Catalogue::forEach(const std::string& tag,
                        const std::function<bool(const CatalogueEntry&)>& each,
                        std::string& reason) {
  if (!state_->db) return true;
  std::vector<CatalogueEntry> page;
  int64_t after = int64_t{INT32_MIN} - 1;
  try {
    do {
      page.clear();
      Statements& s = state_->prepared();
      sql::Statement& select = tag.empty() ? s.page : s.taggedPage;
      select.start().bind(1, after).bind(2, kPageSize);
      if (!tag.empty()) select.bind(3, tag);
      while (select.step()) page.push_back(readEntry(select));
      select.finish();
      for (const CatalogueEntry& entry : page) {
        if (!each(entry)) return true;
        after = entry.key;
      }
    } while (page.size() == static_cast<std::size_t>(kPageSize));
  } catch (const sql::Failure& failure) {
    reason = state_->reasonFor(failure, false);
    return false;
  }
  return true;
}

bool Catalogue::neighbour(int32_t key, bool forward, std::optional<int32_t>& found,
                          std::string& reason) {
  found.reset();
  if (!state_->db) return true;
  try {
    sql::Statement& select = forward ? state_->prepared().after : state_->prepared().before;
    select.start().bind(1, key);
    if (select.step()) found = static_cast<int32_t>(select.integer(0));
    select.finish();
  } catch (const sql::Failure& failure) {
    reason = state_->reasonFor(failure, false);
    return false;
  }
  return true;
}

bool Catalogue::begin(std::string& reason) {
  State& s = *state_;
  if (!isOpen()) {
    reason = "no catalogue is open";
    return false;
  }
  if (s.access != CatalogueAccess::Write) {
    reason = "the catalogue " + s.location.path + " was opened for reading only";
    return false;
  }
  rollback();
  try {
    if (!s.db) {
      if (!createCatalogueFile(s.location, reason)) return false;
      // Another program may have made the file meanwhile: whatever is there now is checked.
      const FileCheck check = checkCatalogueFile(s.location.path);
      if (check.state != FileState::Catalogue) {
        reason = check.state == FileState::Missing
                     ? "cannot create the catalogue " + s.location.path +
                           ": it was removed as soon as it was made; try again"
                     : check.reason;
        return false;
      }
      s.connect();
    }
    sql::execute(s.db.get(), "BEGIN IMMEDIATE");
    s.inBatch = true;
    s.now = isoTime(s.clock());
    // A file replaced under us by a newer Orvane's is not written to.
    if (const int version = s.version(); version != kCatalogueVersion) {
      rollback();
      reason = s.location.path + " is now a catalogue of version " + std::to_string(version) +
               ", which this Orvane does not write; it is left as it is";
      return false;
    }
  } catch (const sql::Failure& failure) {
    reason = s.reasonFor(failure, true);
    rollback();
    return false;
  }
  return true;
}

bool Catalogue::put(int32_t key, const EntryChange& change, bool mustExist, Put& result,
                    std::string& reason) {
  State& s = *state_;
  if (!s.inBatch) {
    reason = "a change to the catalogue " + s.location.path + " outside begin() and commit()";
    return false;
  }
  if (std::string problem = change.check(); !problem.empty()) {
    reason = problem;
    return false;
  }
  try {
    Statements& st = s.prepared();
    if (mustExist) {
      st.exists.start().bind(1, key);
      const bool there = st.exists.step();
      st.exists.finish();
      if (!there) {
        result = Put::Missing;
        return true;
      }
    } else {
      st.insert.start()
          .bind(1, key)
          .bind(2, change.name.value_or(""))
          .bind(3, change.notes.value_or(""))
          .bind(4, s.now)
          .bind(5, s.now)
          .run();
      if (sqlite3_changes(s.db.get()) == 1) {
        for (const std::string& tag : change.addTags)
          st.addTag.start().bind(1, key).bind(2, tag).run();
        result = Put::Added;
        return true;
      }
    }
    int changes = 0;
    const auto count = [&](sql::Statement& statement) {
      statement.run();
      changes += sqlite3_changes(s.db.get());
    };
    if (change.name) count(st.setName.start().bind(1, key).bind(2, *change.name));
    if (change.notes) count(st.setNotes.start().bind(1, key).bind(2, *change.notes));
    for (const std::string& tag : change.addTags)
      count(st.addTag.start().bind(1, key).bind(2, tag));
    for (const std::string& tag : change.removeTags) {
      count(st.removeTag.start().bind(1, key).bind(2, tag));
    }
    if (changes > 0) st.touch.start().bind(1, key).bind(2, s.now).run();
    result = Put::Updated;
  } catch (const sql::Failure& failure) {
    reason = s.reasonFor(failure, true);
    rollback();
    return false;
  }
  return true;
}

bool Catalogue::import(const ImportedEntry& imported, Imported& result, std::string& reason) {
  State& s = *state_;
  const CatalogueEntry& line = imported.entry;
  if (!s.inBatch) {
    Put ignored;
    return put(line.key, {}, false, ignored, reason);  // says why
  }
  const std::string& lineTime = imported.hasChanged ? line.changed
                                : imported.hasAdded ? line.added
                                                    : s.now;
  try {
    Statements& st = s.prepared();
    st.insert.start()
        .bind(1, line.key)
        .bind(2, line.name)
        .bind(3, line.notes)
        .bind(4, imported.hasAdded ? line.added : s.now)
        .bind(5, lineTime)
        .run();
    if (sqlite3_changes(s.db.get()) == 1) {
      for (const std::string& tag : line.tags)
        st.addTag.start().bind(1, line.key).bind(2, tag).run();
      result = Imported::Added;
      return true;
    }
    st.entry.start().bind(1, line.key);
    if (!st.entry.step()) throw sql::Failure(SQLITE_INTERNAL, 0, "an entry vanished in a change");
    const CatalogueEntry there = readEntry(st.entry);
    st.entry.finish();

    // Both times are written as isoTime writes them, so their text sorts as the times do.
    const bool lineIsNewer = lineTime > there.changed;
    bool kept = false;
    const auto merged = [&](bool given, const std::string& theirs, const std::string& ours) {
      if (!given || theirs == ours) return ours;
      if (lineIsNewer) return theirs;
      kept = true;
      return ours;
    };
    const std::string name = merged(imported.hasName, line.name, there.name);
    const std::string notes = merged(imported.hasNotes, line.notes, there.notes);
    const std::string changed = std::max(lineTime, there.changed);
    int changes = 0;
    for (const std::string& tag : line.tags) {
      st.addTag.start().bind(1, line.key).bind(2, tag).run();
      changes += sqlite3_changes(s.db.get());
    }
    if (name != there.name || notes != there.notes || changed != there.changed) {
      st.replace.start().bind(1, line.key).bind(2, name).bind(3, notes).bind(4, changed).run();
      ++changes;
    }
    result = kept ? Imported::Kept : changes > 0 ? Imported::Updated : Imported::Unchanged;
  } catch (const sql::Failure& failure) {
    reason = s.reasonFor(failure, true);
    rollback();
    return false;
  }
  return true;
}

bool Catalogue::commit(std::string& reason) {
  State& s = *state_;
  if (!s.inBatch) {
    reason = "no change to the catalogue " + s.location.path + " was begun";
    return false;
  }
  try {
    sql::execute(s.db.get(), "COMMIT");
    s.inBatch = false;
  } catch (const sql::Failure& failure) {
    reason = s.reasonFor(failure, true);
    rollback();
    return false;
  }
  return true;
}

void Catalogue::rollback() {
  if (!state_ || !state_->inBatch) return;
  state_->inBatch = false;
  // Fails only when SQLite has already rolled the transaction back itself (a full disk, say).
  sqlite3_exec(state_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Catalogue::setName(int32_t key, const std::string& name, std::string& reason) {
  EntryChange change;
  change.name = name;
  Put result = Put::Added;
  return begin(reason) && put(key, change, false, result, reason) && commit(reason);
}

bool Catalogue::remove(const std::vector<int32_t>& keys, std::vector<int32_t>& missing,
                       std::string& reason) {
  missing.clear();
  // A key given twice is one key: it is removed once, not then reported missing.
  std::vector<int32_t> once;
  std::set<int32_t> seen;
  for (int32_t key : keys) {
    if (seen.insert(key).second) once.push_back(key);
  }
  if (!state_->db && isOpen() && state_->access == CatalogueAccess::Write) {
    missing = once;  // nothing to remove from a catalogue that does not exist yet
    return true;
  }
  if (!begin(reason)) return false;
  State& s = *state_;
  try {
    Statements& st = s.prepared();
    for (int32_t key : once) {
      st.removeTags.start().bind(1, key).run();
      st.removeEntry.start().bind(1, key).run();
      if (sqlite3_changes(s.db.get()) == 0) missing.push_back(key);
    }
  } catch (const sql::Failure& failure) {
    reason = s.reasonFor(failure, true);
    rollback();
    return false;
  }
  return commit(reason);
}

}  // namespace orvane
