#include "catalogue_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "orvane/catalogue/catalogue.h"
#include "sqlite.h"

namespace orvane {
namespace {

// Each step takes the schema from the version before it to its own. A later version adds a row
// (ALTER TABLE, new tables, copying rows) and never edits an earlier one: a file is brought up
// to date by running the steps after its version, in order.
struct SchemaStep {
  int version;
  const char* sql;
};
constexpr SchemaStep kSchemaSteps[] = {
    {1,
     "CREATE TABLE entry ("
     "  key INTEGER PRIMARY KEY,"  // the system's key
     "  name TEXT NOT NULL DEFAULT '',"
     "  notes TEXT NOT NULL DEFAULT '',"
     "  added TEXT NOT NULL,"  // UTC, ISO 8601
     "  changed TEXT NOT NULL"
     ");"
     "CREATE TABLE tag ("
     "  key INTEGER NOT NULL REFERENCES entry (key) ON DELETE CASCADE,"
     "  tag TEXT NOT NULL,"
     "  PRIMARY KEY (key, tag)"
     ") WITHOUT ROWID;"
     "CREATE INDEX tag_by_name ON tag (tag, key);"},
};
static_assert(sizeof kSchemaSteps / sizeof kSchemaSteps[0] == kCatalogueVersion,
              "one schema step per catalogue version");

uint32_t bigEndian(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string unreadable(const std::string& path, int error) {
  return "cannot read the catalogue " + path + ": " + std::strerror(error);
}

std::string notACatalogue(const std::string& path, const std::string& why) {
  return path + " is not an Orvane catalogue (" + why + "); it is left as it is";
}

// mkdir -p, each folder made with mode 0700.
bool makeFolders(const std::string& file, std::string& reason) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = file.substr(0, slash);
  // Each prefix ending before a slash, then the folder itself.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = "cannot make the folder " + part + " for the catalogue: " + std::strerror(errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  return true;
}

void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    ::close(fd);
  }
}

// Puts `from` at `to` unless something is there already; true when placed or when `to` exists.
bool placeUnlessTaken(const std::string& from, const std::string& to, int& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    error = errno;
    return false;
  }
  // A file system without RENAME_NOREPLACE: a hard link fails on a taken name just the same.
  if (link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) return true;
  error = errno;
  return false;
}

}  // namespace

FileCheck checkCatalogueFile(const std::string& path) {
  FileCheck check;
  // Non-blocking, so that a FIFO put in the catalogue's place does not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return check;  // Missing
    check.state = FileState::Unreadable;
    check.reason = unreadable(path, errno);
    return check;
  }
  struct stat st {};
  unsigned char header[100];
  ssize_t got = 0;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISREG(st.st_mode)) {
    while (got < static_cast<ssize_t>(sizeof header)) {
      const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      got += n;
    }
  }
  ::close(fd);
  if (error != 0) {
    check.state = FileState::Unreadable;
    check.reason = unreadable(path, error);
    return check;
  }
  check.state = FileState::Refused;
  if (S_ISDIR(st.st_mode)) {
    check.reason = notACatalogue(path, "it is a folder");
  } else if (!S_ISREG(st.st_mode)) {
    check.reason = notACatalogue(path, "it is not a regular file");
  } else if (st.st_size == 0) {
    check.reason = notACatalogue(path, "it is empty");
  } else if (got < static_cast<ssize_t>(sizeof header) ||
             std::memcmp(header, "SQLite format 3", 16) != 0) {
    check.reason = notACatalogue(path, "it is not an SQLite database");
  } else if (bigEndian(header + 68) != kCatalogueApplicationId) {
    check.reason = notACatalogue(path, "it is another program's database");
  } else {
    const uint32_t version = bigEndian(header + 60);
    if (version > static_cast<uint32_t>(kCatalogueVersion)) {
      check.reason = path + " was written by a newer Orvane (catalogue version " +
                     std::to_string(version) + "; this one knows up to " +
                     std::to_string(kCatalogueVersion) + "); it is left as it is";
    } else if (version == 0) {
      check.reason = notACatalogue(path, "it has no catalogue version");
    } else {
      check.state = FileState::Catalogue;
      check.version = static_cast<int>(version);
      check.reason.clear();
    }
  }
  return check;
}

void upgradeSchema(sqlite3* db, int version) {
  for (const SchemaStep& step : kSchemaSteps) {
    if (step.version > version) sql::execute(db, step.sql);
  }
  sql::execute(db, ("PRAGMA user_version = " + std::to_string(kCatalogueVersion)).c_str());
}

bool createCatalogueFile(const CatalogueLocation& location, std::string& reason) {
  const std::string& path = location.path;
  if (location.makeFolders && !makeFolders(path, reason)) return false;
  std::string temporary = path + ".new-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    reason = "cannot create the catalogue " + path + ": " + std::strerror(errno);
    return false;
  }
  // As any new file: readable by others unless the umask says no (mkstemp gives 0600).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  ::close(fd);
  try {
    {
      sql::Database db = sql::openExisting(temporary, SQLITE_OPEN_READWRITE);
      sql::execute(db.get(), "BEGIN IMMEDIATE");
      sql::execute(db.get(),
                   ("PRAGMA application_id = " + std::to_string(kCatalogueApplicationId)).c_str());
      upgradeSchema(db.get(), 0);
      sql::execute(db.get(), "COMMIT");
    }
    // A journal left beside a catalogue that was since deleted would be played back into the new
    // one as if it were its own: with no catalogue there, no program can be writing it.
    if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) unlink((path + "-journal").c_str());
    int error = 0;
    if (!placeUnlessTaken(temporary, path, error)) {
      reason = "cannot create the catalogue " + path + ": " + std::strerror(error);
      unlink(temporary.c_str());
      return false;
    }
  } catch (const sql::Failure& failure) {
    reason = "cannot create the catalogue " + path + ": " +
             (failure.systemError != 0 ? std::strerror(failure.systemError) : failure.what());
    unlink(temporary.c_str());
    unlink((temporary + "-journal").c_str());
    return false;
  }
  unlink(temporary.c_str());  // still there when another program's catalogue took the name
  syncFolderOf(path);
  return true;
}

}  // namespace orvane
