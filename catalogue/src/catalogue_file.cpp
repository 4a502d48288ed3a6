#include "catalogue_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// Where a new catalogue for `path` is made: `path` itself, or, when it is a link whose target
// does not exist yet, that target (through links to links), so that a link made ahead of the
// catalogue gets one. False with the reason when the links go round in circles.
bool creationTarget(const std::string& path, std::string& target, std::string& reason) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return true;  // gone meanwhile: the rename below sees what is there now
    link.resize(static_cast<std::size_t>(n));
    const bool here = link[0] == '/' || target.find('/') == std::string::npos;
    target = here ? link : folderOf(target) + "/" + link;
  }
  reason = "cannot create the catalogue " + path + ": its links lead round in a circle";
  return false;
}

// Why mkstemp could not make a file beside `target`, for the catalogue `path` (a link to it when
// they differ).
std::string cannotMakeBeside(const std::string& path, const std::string& target, int error) {
  const std::string start = "cannot create the catalogue " + path + ": ";
  const std::string link = target == path ? "" : "it is a link to " + target + ", and ";
  if (error == ENOENT) return start + link + "the folder " + folderOf(target) + " is missing";
  if (link.empty()) return start + std::strerror(error);
  return start + link + "that cannot be made: " + std::strerror(error);
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string notACatalogue(const std::string& path, const std::string& why) {
  return path + " is not an Orvane catalogue (" + why + "); it is left as it is";
}

std::string failureWords(const sql::Failure& failure) {
  const int error = failure.systemError;
  switch (failure.code & 0xFF) {
    case SQLITE_CORRUPT:
      return "it is damaged";
    case SQLITE_NOTADB:
      return "it is not an SQLite database";
    case SQLITE_FULL:
      return std::strerror(error != 0 ? error : ENOSPC);
    case SQLITE_IOERR:
      return std::strerror(error != 0 ? error : EIO);
    case SQLITE_NOMEM:
      return std::strerror(ENOMEM);
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return std::strerror(error != 0 ? error : EACCES);
    case SQLITE_CANTOPEN:
      return error != 0 ? std::strerror(error) : "it cannot be opened";
    default:
      return error != 0 ? std::strerror(error)
                        : "an unexpected failure (SQLite result code " +
                              std::to_string(failure.code) + ")";
  }
}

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
  std::string target;
  if (!creationTarget(path, target, reason)) return false;
  std::string temporary = target + ".new-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    reason = cannotMakeBeside(path, target, errno);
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
    if (access(target.c_str(), F_OK) != 0 && errno == ENOENT) {
      unlink((target + "-journal").c_str());
    }
    int error = 0;
    if (!placeUnlessTaken(temporary, target, error)) {
      reason = "cannot create the catalogue " + path + ": " + std::strerror(error);
      unlink(temporary.c_str());
      return false;
    }
  } catch (const sql::Failure& failure) {
    reason = "cannot create the catalogue " + path + ": " + failureWords(failure);
    unlink(temporary.c_str());
    unlink((temporary + "-journal").c_str());
    return false;
  }
  unlink(temporary.c_str());  // still there when another program's catalogue took the name
  syncFolderOf(target);
  return true;
}

}  // namespace orvane
