// Owning handles for SQLite connections and statements, and the failure they throw inside the
// library; the public methods turn it into a reason before returning.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::sql {

// A failed SQLite call: its result code, SQLite's message and the errno behind it (0 if none).
struct Failure : std::runtime_error {
  Failure(int code, int systemError, const std::string& message)
      : std::runtime_error(message), code(code), systemError(systemError) {}
  int code;
  int systemError;
};

[[noreturn]] inline void fail(sqlite3* db, int code) {
  throw Failure(code, db != nullptr ? sqlite3_system_errno(db) : 0,
                db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Opens an existing file (never creates one: no SQLITE_OPEN_CREATE) with `flags` added.
inline Database openExisting(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Database owned(db);
  if (code != SQLITE_OK) fail(db, code);
  sqlite3_extended_result_codes(db, 1);
  return owned;
}

inline void execute(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(db, code);
}

// A prepared statement, reset and cleared of its bindings each time it is run again.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code != SQLITE_OK) fail(db, code);
    stmt_.reset(stmt);
  }

  Statement& start() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    return *this;
  }
  Statement& bind(int at, int64_t value) {
    check(sqlite3_bind_int64(stmt_.get(), at, value));
    return *this;
  }
  Statement& bind(int at, std::string_view text) {
    check(sqlite3_bind_text(stmt_.get(), at, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // True while there is a row to read; false when done.
  bool step() {
    const int code = sqlite3_step(stmt_.get());
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The statement's error is the connection's, until it is reset.
    const Failure failure(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_),
                          sqlite3_errmsg(db_));
    sqlite3_reset(stmt_.get());
    throw failure;
  }
  // Runs a statement that returns no row.
  void run() {
    while (step()) {
    }
  }
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_.get(), column); }
  std::string text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    return data != nullptr
               ? std::string(data,
                             static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)))
               : std::string();
  }
  void finish() { sqlite3_reset(stmt_.get()); }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  void check(int code) {
    if (code != SQLITE_OK) fail(db_, code);
  }
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

}  // namespace orvane::sql
