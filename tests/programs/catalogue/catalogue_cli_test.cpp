// orvane-catalogue as users run it: its real stdout, stderr and exit status, on real files, with
// other processes using the same catalogue, killed mid-change and on a full disk.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "orvane/catalogue/entry_json.h"
#include "orvane/cli/key_list.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using orvane::kLongestKeyField;
using orvane::test_support::TempDir;
using namespace std::string_literals;

using orvane::test_support::readFile;
using orvane::test_support::writeFile;

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

using orvane::test_support::exists;

using orvane::test_support::Child;
using orvane::test_support::Environment;
using orvane::test_support::Launch;
using orvane::test_support::Pipe;
using orvane::test_support::waitUntil;

// A program's standard input: a file (/dev/null when the path is empty) or a descriptor of ours.
struct Input {
  Input(const std::string& p) : path(p) {}  // NOLINT: a path reads as an input
  Input(const char* p) : path(p) {}         // NOLINT
  explicit Input(int descriptor) : fd(descriptor) {}
  std::string path;
  int fd = -1;
};

class CatalogueProgram : public ::testing::Test {
 protected:
  void SetUp() override { file_ = dir_ + "/campaign.sqlite3"; }
  void TearDown() override {
    for (const std::string& m : mounts_) umount2(m.c_str(), MNT_DETACH);
  }

  // Starts the program with `args`, standard input from `input` (a path, /dev/null when empty,
  // or a descriptor of ours), output to files named after `tag` in the test's folder.
  Child start(const std::vector<std::string>& args, const Input& input, const std::string& tag,
              const Environment& env = {}) {
    Launch launch;
    launch.args = {program_};
    launch.args.insert(launch.args.end(), args.begin(), args.end());
    launch.files = {{1, dir_ + "/" + tag + ".out"}, {2, dir_ + "/" + tag + ".err"}};
    if (input.fd >= 0) {
      launch.fds[0] = input.fd;
    } else {
      launch.files[0] = input.path.empty() ? "/dev/null" : input.path;
    }
    launch.env = env;
    return Child(launch);
  }

  Outcome finish(Child& child, const std::string& tag) {
    Outcome o;
    o.status = child.wait();
    o.out = readFile(dir_ + "/" + tag + ".out");
    o.err = readFile(dir_ + "/" + tag + ".err");
    return o;
  }

  // Runs with the catalogue of the test (unless the arguments name another) and `input` on
  // standard input.
  Outcome run(std::vector<std::string> args, const std::string& input = "",
              const Environment& env = {}) {
    const std::string inputPath = dir_ + "/input";
    writeFile(inputPath, input);
    if (env.empty()) args.insert(args.end(), {"--catalogue", file_});
    Child child = start(args, inputPath, "run", env);
    return finish(child, "run");
  }

  // Runs with `input` written into a pipe that is never closed: the program can finish only by
  // refusing what it read, never by reaching the end of its input. A run still going after a
  // minute is ended and reported as status -1.
  Outcome runOnOpenPipe(std::vector<std::string> args, const std::string& input) {
    Pipe pipe;
    EXPECT_TRUE(pipe.ok());
    args.insert(args.end(), {"--catalogue", file_});
    Child child = start(args, Input(pipe.readEnd()), "open");
    pipe.closeRead();
    std::thread writer([&] {
      signal(SIGPIPE, SIG_IGN);  // the program leaves before the rest is written
      for (std::size_t at = 0; at < input.size();) {
        const ssize_t n = write(pipe.writeEnd(), input.data() + at, input.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
    });
    const std::optional<int> ended = child.waitFor(std::chrono::minutes(1));
    child.kill(SIGKILL);
    child.wait();
    pipe.closeWrite();
    writer.join();
    Outcome o;
    o.status = ended.value_or(-1);
    o.out = readFile(dir_ + "/open.out");
    o.err = readFile(dir_ + "/open.err");
    return o;
  }

  // Every entry as `list -f json` prints it, one object a line.
  std::vector<nlohmann::json> entries(const std::string& file) {
    const Outcome o = run({"list", "-f", "json", "--catalogue", file}, "", {{"UNUSED", ""}});
    EXPECT_EQ(0, o.status) << o.err;
    std::vector<nlohmann::json> out;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // Mounts a tmpfs of `size` on a new folder; empty when this machine refuses.
  std::string mountTmpfs(const std::string& name, const char* size) {
    const std::string folder = dir_ + "/" + name;
    mkdir(folder.c_str(), 0755);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
      return "";
    }
    mounts_.push_back(folder);
    return folder;
  }

  // orvane-roll, with the environment changes of `env` only.
  Outcome roll(const std::vector<std::string>& args, const Environment& env = {{"UNUSED", ""}}) {
    program_ = ORVANE_ROLL_PATH;
    Child child = start(args, "", "roll", env);
    const Outcome o = finish(child, "roll");
    program_ = ORVANE_CATALOGUE_PATH;
    return o;
  }

  TempDir temp_{"orvane-catalogue-cli"};
  const std::string dir_ = temp_.path();
  std::string file_;
  std::vector<std::string> mounts_;
  std::string program_ = ORVANE_CATALOGUE_PATH;
};

// PRAGMA integrity_check and the number of entries, read with SQLite itself.
struct Inspection {
  std::string integrity;
  int64_t entries = -1;
};
Inspection inspect(const std::string& path) {
  Inspection result;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* r, int, char** values, char**) {
          static_cast<Inspection*>(r)->integrity += values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
    sqlite3_exec(
        db, "SELECT count(*) FROM entry",
        [](void* r, int, char** values, char**) {
          static_cast<Inspection*>(r)->entries = std::stoll(values[0]);
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string keyLines(int32_t from, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(from + i) + "\n";
  return text;
}

TEST_F(CatalogueProgram, BadUsageIsOneLineAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no command; give one of add, edit, remove, list, show, export or import"},
      {{"frob"}, "unknown command 'frob'; it is add, edit, remove, list, show, export or import"},
      {{"add"}, "add needs a key, or - to read the keys from standard input"},
      {{"add", "12x"},
       "'12x' is not a key; a key is a whole number from -2147483648 to 2147483647"},
      {{"add", "1", "-"}, "- reads the keys from standard input; give no key with it"},
      {{"add", "1", "--tag", "no way"},
       "'no way' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and "
       "'.'"},
      {{"add", "1", "--name", std::string(201, 'n')},
       "a name is at most 200 characters; this one has 201"},
      {{"add", "1", "--name", "two\nlines"},
       "a name may not hold control characters such as a newline or a tab"},
      {{"add", "1", "--note", std::string(65537, 'n')},
       "notes are at most 64 KiB (65536 bytes); these have 65537"},
      {{"add", "1", "--name", "\xC3("}, "a name must be valid UTF-8 text"},
      {{"add", "1", "--name",
        "evil \xE2\x80\xAE"
        "eman"},
       "a name may not hold control characters such as a newline or a tab"},
      {{"edit", "1", "--name", "Kep\xE2\x80\x8Bler"},
       "a name may not hold control characters such as a newline or a tab"},
      {{"add", "1", "--tag",
        "a\xE2\x81\xA6"
        "b"},
       "a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and '.'; this one holds "
       "other characters"},
      {{"add", "1", "--untag", "x"}, "--untag is an option of edit, not of add"},
      {{"add", "5", "--note-file", "x"}, "--note-file is an option of edit, not of add"},
      {{"show", "5", "--tag", "x"}, "--tag is an option of add, edit and list, not of show"},
      {{"edit", "5", "--nmae", "x"}, "unknown option '--nmae'; see --help"},
      {{"--version", "extra"}, "unexpected argument 'extra'; see --help"},
      {{"list", "--version"}, "unexpected argument 'list'; see --help"},
      {{"--help", "frob"},
       "unknown command 'frob'; it is add, edit, remove, list, show, export or import"},
      {{"edit", "1"}, "edit needs a change: --name, --note, --note-file, --tag or --untag"},
      {{"edit", "1", "2", "--name", "x"}, "edit takes one key"},
      {{"edit", "1", "--note", "a", "--note-file", "f"},
       "--note and --note-file do not go together"},
      {{"remove"}, "remove needs a key"},
      {{"list", "5"}, "unexpected argument '5'; see --help"},
      {{"list", "-f", "xml"}, "unknown --format 'xml'; it is text, json, csv or html"},
      {{"list", "--notes"}, "--notes is for -f html; json and csv always hold the notes"},
      {{"show"}, "show takes one key"},
      {{"show", "1", "-f", "csv"}, "unknown --format 'csv'; it is text or json"},
      {{"import"}, "import needs a file, or - for standard input"},
      {{"export", "a", "b"}, "unexpected argument 'b'; see --help"},
      {{"list", "--catalogue", ""}, "--catalogue needs a file name"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.args, "", {{"ORVANE_CATALOGUE", file_}});
    EXPECT_EQ(2, o.status) << c.message;
    EXPECT_EQ("orvane-catalogue: " + c.message, firstLine(o.err));
    EXPECT_EQ("", o.out);
  }
  EXPECT_FALSE(exists(file_)) << "bad usage must not create the catalogue";
}

// An import refuses what add refuses: a name that would turn the words around it backwards.
TEST_F(CatalogueProgram, ImportRefusesANameThatReordersText) {
  const Outcome o = run({"import", "-"},
                        "{\"key\": 1, \"name\": \"fine\"}\n"
                        "{\"key\": 2, \"name\": \"evil \\u202eeman\"}\n");
  EXPECT_EQ(2, o.status);
  EXPECT_EQ(
      "orvane-catalogue: standard input line 2: a name may not hold control characters such as a "
      "newline or a tab\n",
      o.err);
  EXPECT_TRUE(entries(file_).empty()) << "a bad line imports nothing";
}

TEST_F(CatalogueProgram, HelpAndVersion) {
  Outcome o = run({"--help"});
  EXPECT_EQ(0, o.status);
  EXPECT_EQ(0u, o.out.find("usage: orvane-catalogue add KEY..."));
  o = run({"list", "--help"});
  EXPECT_EQ(0, o.status);
  EXPECT_NE(std::string::npos, o.out.find("--catalogue FILE"));
  o = run({"--version"});
  EXPECT_EQ(0, o.status);
  EXPECT_EQ(std::string("orvane-catalogue ") + ORVANE_VERSION + "\n", o.out);
}

TEST_F(CatalogueProgram, AddEditShowRemove) {
  ASSERT_EQ(0, run({"add", "1765500179", "--name", "Kepler's Rest", "--tag", "candidates", "--note",
                    "The players must not know.\n\tLine two."})
                   .status);
  Outcome o = run({"list"});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("1765500179  Kepler's Rest  [candidates]  class G, type 3, Yellow, 11 slots\n", o.out);

  // add on an entry that is there: the fields given change, tags are added.
  ASSERT_EQ(0, run({"add", "1765500179", "42", "--tag", "visited"}).status);
  ASSERT_EQ(
      0,
      run({"edit", "1765500179", "--untag", "candidates", "--name", "Kepler's Last Rest"}).status);
  o = run({"show", "1765500179"});
  EXPECT_EQ(0, o.status) << o.err;
  const std::string shown = o.out;
  EXPECT_EQ(0u, shown.find("key      1765500179\nname     Kepler's Last Rest\ntags     visited\n"
                           "star     class G, type 3, Yellow, 11 slots\nadded    "))
      << shown;
  EXPECT_NE(std::string::npos, shown.find("\nnotes\nThe players must not know.\n\tLine two.\n"));

  const nlohmann::json entry = nlohmann::json::parse(run({"show", "1765500179", "-f", "json"}).out);
  EXPECT_EQ("Kepler's Last Rest", entry["name"]);
  EXPECT_EQ((std::vector<std::string>{"visited"}), entry["tags"]);
  EXPECT_EQ("The players must not know.\n\tLine two.", entry["notes"]);

  // A key that is not there: edit and show fail; remove fails for it but removes the others.
  o = run({"edit", "7", "--name", "x"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: 7 is not in the catalogue " + file_ + "\n", o.err);
  EXPECT_EQ(1, run({"show", "7"}).status);
  // A key given twice is one key.
  o = run({"remove", "42", "42"});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  o = run({"remove", "7", "1765500179", "7"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: 7 is not in the catalogue " + file_ + "\n", o.err);
  EXPECT_TRUE(entries(file_).empty());
}

TEST_F(CatalogueProgram, AddFromInputIsOneChange) {
  // The lines of orvane-roll --find, blank lines among them.
  Outcome o = run({"add", "--tag", "found", "-"},
                  "506  class F, type 5, White, 8 slots\n\n  852\t...\n-3\n");
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ(3u, entries(file_).size());

  o = run({"add", "-"}, "1\n2\n\nthree\n4\n");
  EXPECT_EQ(2, o.status);
  EXPECT_EQ(
      "orvane-catalogue: line 4: 'three' is not a key; a key is a whole number from "
      "-2147483648 to 2147483647\n",
      o.err);
  EXPECT_EQ(3u, entries(file_).size()) << "a bad line adds nothing";

  // The reader of orvane-render --keys, with its care for what it is given.
  const std::string range = " is not a key; a key is a whole number from -2147483648 to 2147483647";
  struct Case {
    std::string input;
    std::string message;  // empty: read, its keys added
  } cases[] = {
      {"\xEF\xBB\xBF"
       "10\n11\n",
       ""},
      {"\xFF\xFE"
       "7\0\n\0"s,
       "the text is UTF-16; keys are read from ASCII or UTF-8 text"},
      {"12\n\x1b[31mred\n", "line 2: '?[31mred'" + range},
      {std::string(100000, '9') + "\n", "line 1: '" + std::string(40, '9') + "...'" + range},
  };
  for (const Case& c : cases) {
    o = run({"add", "-"}, c.input);
    EXPECT_EQ(c.message.empty() ? 0 : 2, o.status) << o.err;
    EXPECT_EQ(c.message.empty() ? "" : "orvane-catalogue: " + c.message + "\n", o.err);
  }
  EXPECT_EQ(5u, entries(file_).size()) << "only the keys after the byte-order mark are added";
  // A field longer than any key is refused as soon as it is, not at the end of its line.
  o = runOnOpenPipe({"add", "-"}, "13\n" + std::string(kLongestKeyField + 1, '7'));
  EXPECT_EQ(2, o.status) << o.err;
  EXPECT_EQ("orvane-catalogue: line 2: '" + std::string(40, '7') + "...'" + range + "\n", o.err);
  EXPECT_EQ(5u, entries(file_).size());
}

TEST_F(CatalogueProgram, NoteFilesLoseTheirMarkAndAreReadOnlyToTheLimit) {
  ASSERT_EQ(0, run({"add", "1"}).status);
  writeFile(dir_ + "/marked.txt", "\xEF\xBB\xBFsecret\n");
  ASSERT_EQ(0, run({"edit", "1", "--note-file", dir_ + "/marked.txt"}).status);
  EXPECT_EQ("secret\n", entries(file_)[0]["notes"]);
  writeFile(dir_ + "/long.txt", std::string(65537, 'x'));
  // The size is not known when reading stops early, so it is not given.
  for (const std::string& file : {dir_ + "/long.txt", std::string("/dev/zero"), std::string("-")}) {
    const Outcome o = run({"edit", "1", "--note-file", file}, std::string(200000, 'y'));
    EXPECT_EQ(2, o.status);
    EXPECT_EQ("orvane-catalogue: --note-file " + file +
                  ": notes are at most 64 KiB (65536 bytes); it holds more than 64 KiB\n",
              o.err);
  }
  EXPECT_EQ("secret\n", entries(file_)[0]["notes"]);
}

TEST_F(CatalogueProgram, CsvQuotesAndJsonKeepEveryText) {
  const std::vector<std::string> names = {
      "\"Quoted\", with a comma",
      "<script>alert('x')</script>",
      "'); DROP TABLE entry; --",
      "\xF0\x9F\x9A\x80 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
  };
  int32_t key = 0;
  for (const std::string& name : names) {
    ASSERT_EQ(0,
              run({"add", std::to_string(++key), "--name", name, "--note", name + "\r\n"}).status);
  }
  // 64 KiB of notes, from a file.
  std::string notes(65536, 'x');
  for (std::size_t i = 0; i < notes.size(); i += 61) notes[i] = '\n';
  writeFile(dir_ + "/notes.txt", notes);
  ASSERT_EQ(0, run({"edit", "1", "--note-file", dir_ + "/notes.txt"}).status);
  std::vector<nlohmann::json> listed = entries(file_);
  ASSERT_EQ(names.size(), listed.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], listed[i]["name"]);
  EXPECT_EQ(notes, listed[0]["notes"]);

  const Outcome csv = run({"list", "-f", "csv", "--tag", "none"});
  EXPECT_EQ("key,name,notes,tags,added,changed\r\n", csv.out);
  ASSERT_EQ(0, run({"add", "9", "--name", "a \"b\", c", "--tag", "t", "--tag", "s"}).status);
  const std::string rows = run({"list", "-f", "csv", "--tag", "t"}).out;
  EXPECT_EQ(0u, rows.find("key,name,notes,tags,added,changed\r\n9,\"a \"\"b\"\", c\",,s t,"))
      << rows;
}

TEST_F(CatalogueProgram, ExportThenImportGivesTheSameList) {
  ASSERT_EQ(0, run({"add", "5", "-12", "--name", "<b>x</b>", "--tag", "a"}).status);
  ASSERT_EQ(0, run({"edit", "5", "--note", "line\nline"}).status);
  const std::string exported = dir_ + "/export.jsonl";
  ASSERT_EQ(0, run({"export", exported}).status);
  EXPECT_EQ(run({"export"}).out, readFile(exported));

  const std::string copy = dir_ + "/copy.sqlite3";
  Outcome o = run({"import", exported, "--catalogue", copy}, "", {{"UNUSED", ""}});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("2 added, 0 updated, 0 kept (the catalogue's were newer), 0 unchanged\n", o.out);
  EXPECT_EQ(entries(file_), entries(copy));
  // Again, from standard input: everything is there already.
  o = run({"import", "-", "--catalogue", copy}, readFile(exported), {{"UNUSED", ""}});
  EXPECT_EQ("0 added, 0 updated, 0 kept (the catalogue's were newer), 2 unchanged\n", o.out);
  EXPECT_EQ(entries(file_), entries(copy));
  // Into the catalogue it came from: nothing changes.
  const std::vector<nlohmann::json> listed = entries(file_);
  o = run({"import", exported});
  EXPECT_EQ("0 added, 0 updated, 0 kept (the catalogue's were newer), 2 unchanged\n", o.out);
  EXPECT_EQ(listed, entries(file_));

  // A bad line names its line and imports nothing.
  o = run({"import", "-"}, "{\"key\": 77}\n\n{\"key\": 78, \"tags\": [\"a b\"]}\n");
  EXPECT_EQ(2, o.status);
  EXPECT_EQ(
      "orvane-catalogue: standard input line 3: 'a b' is not a tag; a tag is 1 to 40 of the "
      "letters A-Z and a-z, digits, '-', '_' and '.'\n",
      o.err);
  EXPECT_EQ(2u, entries(file_).size());
  // Lines that say two things, or the impossible, are refused by their line number.
  struct Bad {
    std::string line, message;
  } bad[] = {
      {R"({"key": 2, "key": 3})", "\"key\" is given twice in one object"},
      {R"({"key": 2, "added": "2026-12-12T21:04:08Z", "changed": "2026-12-01T00:00:00Z"})",
       "\"changed\" 2026-12-01T00:00:00Z is before \"added\" 2026-12-12T21:04:08Z; an entry "
       "cannot be changed before it was added"},
  };
  for (const Bad& b : bad) {
    o = run({"import", "-"}, "{\"key\": 77}\n" + b.line + "\n");
    EXPECT_EQ(2, o.status);
    EXPECT_EQ("orvane-catalogue: standard input line 2: " + b.message + "\n", o.err);
  }
  // A line longer than any entry is refused once it is, without holding it or reading on.
  o = runOnOpenPipe({"import", "-"},
                    "{\"key\": 77}\n{\"key\": 78, \"notes\": \"" +
                        std::string(orvane::kLongestEntryLine, 'x'));
  EXPECT_EQ(2, o.status);
  EXPECT_EQ("orvane-catalogue: standard input line 2: longer than any entry can be (over " +
                std::to_string(orvane::kLongestEntryLine) +
                " bytes); it is not a line of an export\n",
            o.err);
  EXPECT_EQ(2u, entries(file_).size());
  // Exporting over the catalogue itself would lose it.
  const std::string before = readFile(file_);
  o = run({"export", file_});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: " + file_ + " is the catalogue itself; export to another file\n",
            o.err);
  EXPECT_EQ(before, readFile(file_));
  o = run({"import", dir_ + "/missing.jsonl"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: cannot read " + dir_ + "/missing.jsonl: No such file or directory\n",
            o.err);
}

TEST_F(CatalogueProgram, ChoosesItsFileByOptionThenEnvironmentThenDataHome) {
  const std::string data = dir_ + "/data";
  const Environment defaults = {{"ORVANE_CATALOGUE", std::nullopt}, {"XDG_DATA_HOME", data}};
  // Reading creates nothing.
  Outcome o = run({"list"}, "", defaults);
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.out);
  EXPECT_FALSE(exists(data));
  ASSERT_EQ(0, run({"add", "1"}, "", defaults).status);
  struct stat st {};
  ASSERT_EQ(0, stat((data + "/orvane").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_TRUE(exists(data + "/orvane/catalogue.sqlite3"));

  const std::string env = dir_ + "/env.sqlite3";
  ASSERT_EQ(0, run({"add", "2"}, "", {{"ORVANE_CATALOGUE", env}, {"XDG_DATA_HOME", data}}).status);
  ASSERT_EQ(0, run({"add", "3", "--catalogue", file_}, "", {{"ORVANE_CATALOGUE", env}}).status);
  EXPECT_EQ("1", firstLine(run({"list"}, "", defaults).out).substr(0, 1));
  EXPECT_EQ(1u, entries(env).size());
  EXPECT_EQ(2, entries(env)[0]["key"]);
  EXPECT_EQ(3, entries(file_)[0]["key"]);
}

TEST_F(CatalogueProgram, FilesThatAreNotCataloguesAreRefusedAndKeepTheirBytes) {
  sqlite3* db = nullptr;
  const std::string other = dir_ + "/other.db";
  ASSERT_EQ(SQLITE_OK, sqlite3_open(other.c_str(), &db));
  sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  writeFile(dir_ + "/text", "1765500179 my favourite\n");
  writeFile(dir_ + "/empty", "");
  std::string noise(3000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
  writeFile(dir_ + "/noise", noise);
  // A catalogue from a newer Orvane.
  const std::string newer = dir_ + "/newer.sqlite3";
  ASSERT_EQ(0, run({"add", "1", "--catalogue", newer}, "", {{"UNUSED", ""}}).status);
  ASSERT_EQ(SQLITE_OK, sqlite3_open(newer.c_str(), &db));
  sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {other, other + " is not an Orvane catalogue (it is another program's database); it is left "
                      "as it is"},
      {dir_ + "/text",
       dir_ +
           "/text is not an Orvane catalogue (it is not an SQLite database); it is left as it is"},
      {dir_ + "/empty",
       dir_ + "/empty is not an Orvane catalogue (it is empty); it is left as it is"},
      {dir_ + "/noise",
       dir_ +
           "/noise is not an Orvane catalogue (it is not an SQLite database); it is left as it is"},
      {newer, newer +
                  " was written by a newer Orvane (catalogue version 9; this one knows up to 1); "
                  "it is left as it is"},
  };
  for (const Case& c : cases) {
    const std::string before = readFile(c.file);
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"list"}, {"show", "1"}, {"add", "1", "--name", "x"}, {"remove", "1"}, {"export"}}) {
      args.insert(args.end(), {"--catalogue", c.file});
      const Outcome o = run(args, "", {{"UNUSED", ""}});
      EXPECT_EQ(1, o.status) << c.file << " " << args[0];
      EXPECT_EQ("orvane-catalogue: " + c.message + "\n", o.err);
      EXPECT_EQ("", o.out);
    }
    EXPECT_EQ(before, readFile(c.file)) << c.file;
    EXPECT_FALSE(exists(c.file + "-journal")) << c.file;
  }
}

TEST_F(CatalogueProgram, AReadOnlyCatalogueListsAndShowsButDoesNotChange) {
  std::string folder = dir_ + "/ro";
  std::string why = "Permission denied";
  if (geteuid() == 0) {
    folder = mountTmpfs("ro", "1m");
    if (folder.empty()) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "); run as another user, or as root where mounts are allowed";
    }
    why = "Read-only file system";
  } else {
    mkdir(folder.c_str(), 0755);
  }
  file_ = folder + "/c.sqlite3";
  ASSERT_EQ(0, run({"add", "1765500179", "--name", "Kepler's Rest"}).status);
  if (geteuid() == 0) {
    ASSERT_EQ(0, mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr));
  } else {
    chmod(file_.c_str(), 0444);
    chmod(folder.c_str(), 0555);
  }
  Outcome o = run({"list"});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ(0u, o.out.find("1765500179  Kepler's Rest"));
  EXPECT_EQ(0, run({"show", "1765500179"}).status);
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"add", "2"}, {"edit", "1765500179", "--name", "x"}, {"remove", "1765500179"}}) {
    o = run(args);
    EXPECT_EQ(1, o.status) << args[0];
    EXPECT_EQ("orvane-catalogue: cannot change the catalogue " + file_ + ": " + why + "\n", o.err);
  }
  EXPECT_EQ(1u, entries(file_).size());
  if (geteuid() != 0) chmod(folder.c_str(), 0755);
}

TEST_F(CatalogueProgram, TwoWritersAtOnceKeepEveryKey) {
  writeFile(dir_ + "/first", keyLines(0, 300));
  writeFile(dir_ + "/second", keyLines(1000, 300));
  writeFile(dir_ + "/first-few", keyLines(0, 40));
  writeFile(dir_ + "/second-few", keyLines(1000, 40));
  // Two processes adding 300 keys each in one change, while two loops add some of the same keys
  // in a change of their own each, so that changes interleave for as long as they run.
  const std::string script =
      "while read k; do \"$0\" add \"$k\" --catalogue \"$1\" --tag \"$2\" || exit 1; done";
  const auto startLoop = [&](const std::string& keys, const std::string& tag) {
    Launch loop;
    loop.args = {"/bin/sh", "-c", script, ORVANE_CATALOGUE_PATH, file_, tag};
    loop.files = {{0, keys}};
    return Child(loop);
  };
  Child one = startLoop(dir_ + "/first-few", "one");
  Child two = startLoop(dir_ + "/second-few", "two");
  Child three =
      start({"add", "-", "--tag", "three", "--catalogue", file_}, dir_ + "/first", "three");
  Child four =
      start({"add", "-", "--tag", "four", "--catalogue", file_}, dir_ + "/second", "four");
  for (Child* loop : {&one, &two}) {
    EXPECT_EQ(0, loop->wait());
  }
  const Outcome o3 = finish(three, "three"), o4 = finish(four, "four");
  EXPECT_EQ(0, o3.status) << o3.err;
  EXPECT_EQ(0, o4.status) << o4.err;
  const std::vector<nlohmann::json> all = entries(file_);
  EXPECT_EQ(600u, all.size());
  for (const nlohmann::json& e : all) {
    const int key = e["key"];
    EXPECT_EQ(key % 1000 < 40 ? 2u : 1u, e["tags"].size()) << e.dump();
  }
  EXPECT_EQ("ok", inspect(file_).integrity);
}

TEST_F(CatalogueProgram, AWriterKilledDuringAnImportLeavesAllOrNothing) {
  // 20,000 entries to import.
  std::string lines;
  for (int key = 0; key < 20000; ++key) {
    lines += "{\"key\":" + std::to_string(key) + ",\"name\":\"System " + std::to_string(key) +
             "\",\"notes\":\"" + std::string(200, 'n') + "\",\"tags\":[\"bulk\"]}\n";
  }
  const std::string input = dir_ + "/import.jsonl";
  writeFile(input, lines);
  // The kill lands at a different moment each round, from the first statement to the commit.
  std::set<int64_t> seen;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::remove(file_.c_str());
    std::remove((file_ + "-journal").c_str());
    Child import = start({"import", input, "--catalogue", file_}, "", "import");
    if (round % 3 == 0) {
      // Once the change is under way: its journal is there (or the import is done before the
      // journal was seen). The journal lasts only as long as the change: looked for often.
      waitUntil([&] { return exists(file_ + "-journal") || import.ended(); },
                std::chrono::seconds(10), std::chrono::microseconds(50));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(round * 60));
    }
    import.kill(SIGKILL);
    finish(import, "import");
    if (!exists(file_)) continue;  // killed before the file was made
    const Inspection after = inspect(file_);
    EXPECT_EQ("ok", after.integrity);
    EXPECT_TRUE(after.entries == 0 || after.entries == 20000) << after.entries;
    seen.insert(after.entries);
    // And the program itself reads it.
    EXPECT_EQ(0, run({"list", "-f", "json", "--tag", "bulk"}).status);
  }
  EXPECT_EQ(1u, seen.count(0)) << "no kill landed inside the import";
}

TEST_F(CatalogueProgram, AFullDiskFailsTheChangeAndKeepsWhatWasThere) {
  const std::string small = mountTmpfs("small", "160k");
  if (small.empty()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); run as root to test a full file system";
  }
  file_ = small + "/c.sqlite3";
  ASSERT_EQ(0, run({"add", "1", "2", "3", "--name", "kept"}).status);
  std::string lines;
  for (int key = 100; key < 400; ++key) {
    lines += "{\"key\":" + std::to_string(key) + ",\"notes\":\"" + std::string(2000, 'x') + "\"}\n";
  }
  Outcome o = run({"import", "-"}, lines);
  EXPECT_EQ(1, o.status);
  EXPECT_EQ(
      "orvane-catalogue: cannot change the catalogue " + file_ + ": No space left on device\n",
      o.err);
  const std::vector<nlohmann::json> left = entries(file_);
  ASSERT_EQ(3u, left.size());
  EXPECT_EQ("kept", left[2]["name"]);
  EXPECT_EQ("ok", inspect(file_).integrity);
  // Room again: the catalogue takes changes as before.
  EXPECT_EQ(0, run({"add", "4"}).status);
}

TEST_F(CatalogueProgram, CtrlCDuringAnAddAddsNothing) {
  ASSERT_EQ(0, run({"add", "1"}).status);
  // Standard input from a pipe that stays open: the add waits in the middle of its change.
  Pipe pipe;
  ASSERT_TRUE(pipe.ok());
  Child add = start({"add", "-", "--catalogue", file_}, Input(pipe.readEnd()), "add");
  pipe.closeRead();
  const std::string keys = keyLines(10, 1000);
  ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(pipe.writeEnd(), keys.data(), keys.size()));
  // The change is under way once its journal exists.
  waitUntil([&] { return exists(file_ + "-journal"); }, std::chrono::seconds(10),
            std::chrono::microseconds(50));
  ASSERT_TRUE(exists(file_ + "-journal"));
  add.kill(SIGINT);
  const Outcome o = finish(add, "add");
  pipe.closeWrite();
  EXPECT_EQ(130, o.status) << o.err;
  EXPECT_EQ(1u, entries(file_).size());
}

// Where the catalogue's file is missing, a link, in a folder that is not there or on a full disk,
// the user is told in one sentence of our own, and a read makes nothing.
TEST_F(CatalogueProgram, TheCatalogueFileIsSaidPlainly) {
  // A link made ahead of its catalogue gets one at its target.
  ASSERT_EQ(0, symlink("real.sqlite3", (dir_ + "/link").c_str()));
  Outcome o = run({"add", "5", "--catalogue", dir_ + "/link"}, "", {{"UNUSED", ""}});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  EXPECT_EQ(1u, entries(dir_ + "/real.sqlite3").size());
  ASSERT_EQ(0, symlink("gone/c.sqlite3", (dir_ + "/dangling").c_str()));
  o = run({"add", "5", "--catalogue", dir_ + "/dangling"}, "", {{"UNUSED", ""}});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: cannot create the catalogue " + dir_ +
                "/dangling: it is a link to " + dir_ + "/gone/c.sqlite3, and the folder " + dir_ +
                "/gone is missing\n",
            o.err);
  o = run({"add", "5", "--catalogue", dir_ + "/campaigns/rim.sqlite3"}, "", {{"UNUSED", ""}});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-catalogue: cannot create the catalogue " + dir_ +
                "/campaigns/rim.sqlite3: the folder " + dir_ + "/campaigns is missing\n",
            o.err);

  // A named catalogue that is not there: the status of an empty catalogue, and one line that says
  // so, whether it was named by the option or the environment.
  const std::string typo = dir_ + "/campain.sqlite3";
  const std::string note = "there is no catalogue at " + typo + " yet";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"list"}, 0, "orvane-catalogue: " + note + "\n"},
      {{"list", "-f", "html"}, 0, "orvane-catalogue: " + note + "\n"},
      {{"export"}, 0, "orvane-catalogue: " + note + "\n"},
      {{"show", "5"},
       1,
       "orvane-catalogue: " + note + "\norvane-catalogue: 5 is not in the catalogue " + typo +
           "\n"},
  };
  for (const Case& c : cases) {
    for (bool byOption : {true, false}) {
      std::vector<std::string> args = c.args;
      if (byOption) args.insert(args.end(), {"--catalogue", typo});
      o = run(args, "", {{"ORVANE_CATALOGUE", byOption ? std::nullopt : std::optional(typo)}});
      EXPECT_EQ(c.status, o.status) << c.args[0];
      EXPECT_EQ(c.err, o.err) << c.args[0];
    }
  }
  o = roll({"-f", "html", "5", "--catalogue", typo});
  EXPECT_EQ(0, o.status);
  EXPECT_EQ("orvane-roll: " + note + "; the page names no systems\n", o.err);
  EXPECT_NE(std::string::npos, o.out.find("</html>"));
  EXPECT_FALSE(exists(typo));
  // The default catalogue is missing until its first change: nothing to say.
  const Environment defaults = {{"ORVANE_CATALOGUE", std::nullopt},
                                {"XDG_DATA_HOME", dir_ + "/data"}};
  EXPECT_EQ("", run({"list"}, "", defaults).err);
  EXPECT_EQ("", roll({"-f", "html", "5"}, defaults).err);
  EXPECT_FALSE(exists(dir_ + "/data"));

  // A page's title from a file name in another encoding is UTF-8 all the same.
  const std::string latin1 = dir_ + "/r\xE9union.sqlite3";
  ASSERT_EQ(0, run({"add", "5", "--catalogue", latin1}, "", {{"UNUSED", ""}}).status);
  o = run({"list", "-f", "html", "--catalogue", latin1}, "", {{"UNUSED", ""}});
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_NE(std::string::npos, o.out.find("<title>Atlas of \u2068r\uFFFDunion\u2069</title>"));
  EXPECT_EQ(std::string::npos, o.out.find("\xE9"));
}

// A disk that fills while the catalogue is first made: the system's words, not SQLite's.
TEST_F(CatalogueProgram, ADiskFullAtCreationSaysSo) {
  const std::string small = mountTmpfs("full", "64k");
  if (small.empty()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); run as root to test a full file system";
  }
  {
    std::ofstream filler(small + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  file_ = small + "/c.sqlite3";
  const Outcome o = run({"add", "1"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ(
      "orvane-catalogue: cannot create the catalogue " + file_ + ": No space left on device\n",
      o.err);
  EXPECT_FALSE(exists(file_));
}

// The game master's copy of a sector holds every note of it, sheet or not; the players' none.
TEST_F(CatalogueProgram, ASectorsNotesAreAllInTheGameMastersCopy) {
  std::string lines;
  for (int key = 0; key < 12; ++key) {
    lines += "{\"key\":" + std::to_string(key) + ",\"name\":\"name " + std::to_string(key) +
             "\",\"notes\":\"secret of key " + std::to_string(key) + ".\"}\n";
  }
  ASSERT_EQ(0, run({"import", "-"}, lines).status);
  const std::vector<std::string> sector = {"--sector", "0",    "--size",      "2x6",
                                           "-f",       "html", "--catalogue", file_};
  std::vector<std::string> withNotes = sector;
  withNotes.push_back("--notes");
  const Outcome master = roll(withNotes);
  ASSERT_EQ(0, master.status) << master.err;
  const Outcome players = roll(sector);
  ASSERT_EQ(0, players.status) << players.err;
  for (int key = 0; key < 12; ++key) {
    const std::string secret = "secret of key " + std::to_string(key) + ".";
    EXPECT_NE(std::string::npos, master.out.find(secret)) << key;
    EXPECT_EQ(std::string::npos, players.out.find(secret)) << key;
  }
  // The same with a filter that leaves some systems out of the table.
  withNotes.insert(withNotes.end(), {"--min-slots", "6"});
  const Outcome filtered = roll(withNotes);
  ASSERT_EQ(0, filtered.status) << filtered.err;
  for (int key = 0; key < 12; ++key) {
    EXPECT_NE(std::string::npos, filtered.out.find("secret of key " + std::to_string(key) + "."))
        << key;
  }
}

// orvane-roll's pages name catalogued systems; its text, JSON and CSV never change.
TEST_F(CatalogueProgram, RollPagesNameCataloguedSystems) {
  ASSERT_EQ(
      0, run({"add", "1765500179", "--name", "Kepler's <Rest>", "--note", "Secret base."}).status);
  ASSERT_EQ(0, run({"add", "506", "--name", "Haven"}).status);
  const Environment withCatalogue = {{"ORVANE_CATALOGUE", file_}};
  const Environment without = {{"ORVANE_CATALOGUE", dir_ + "/none.sqlite3"}};

  Outcome o = roll({"-f", "html", "1765500179"}, withCatalogue);
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_NE(std::string::npos,
            o.out.find("<h1><bdi class=\"name\">Kepler&#39;s &lt;Rest&gt;</bdi> &middot; System "
                       "1765500179:"));
  EXPECT_NE(std::string::npos,
            o.out.find("<title>\u2068Kepler&#39;s &lt;Rest&gt;\u2069 (System 1765500179)"));
  EXPECT_EQ(std::string::npos, o.out.find("Secret base.")) << "notes only with --notes";
  o = roll({"-f", "html", "1765500179", "--notes", "--catalogue", file_});
  EXPECT_NE(std::string::npos, o.out.find("Secret base."));
  // Without a catalogue, or with --no-catalogue, the page is the one it always was.
  const std::string plain = roll({"-f", "html", "1765500179"}, without).out;
  EXPECT_EQ(std::string::npos, plain.find("Kepler"));
  EXPECT_EQ(plain, roll({"-f", "html", "1765500179", "--no-catalogue"}, withCatalogue).out);

  o = roll({"--find", "--earthlike", "--limit", "2", "-f", "html"}, withCatalogue);
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_NE(std::string::npos, o.out.find("<td><bdi class=\"name\">Haven</bdi> &middot; class F"));
  EXPECT_NE(std::string::npos,
            o.out.find("<h2><bdi class=\"name\">Haven</bdi> &middot; System 506:"));

  // A sector's map names the system in its hex, cut after 24 characters, on two lines; its table
  // and its sheet give the whole name. Key 506 is hex 0107 of the sector from 500.
  ASSERT_EQ(0, run({"edit", "506", "--name", "Haven of the <Long> Night Watch"}).status);
  o = roll({"--sector", "500", "--size", "2x8", "-f", "html"}, withCatalogue);
  ASSERT_EQ(0, o.status) << o.err;
  const std::size_t hexName = o.out.find("<text class=\"name\"", o.out.find("data-key=\"506\""));
  ASSERT_NE(std::string::npos, hexName);
  const std::string shown = o.out.substr(hexName, o.out.find("</text>", hexName) - hexName);
  EXPECT_NE(std::string::npos, shown.find(">\u2068Haven of the")) << shown;
  EXPECT_EQ(shown.size() - std::strlen("Nigh\u2026\u2069</tspan>"),
            shown.rfind("Nigh\u2026\u2069</tspan>"))
      << shown;
  EXPECT_NE(std::string::npos,
            o.out.find("<title>hex 0107, key 506: \u2068Haven of the &lt;Long&gt; Night Watch"
                       "\u2069, class F"));
  EXPECT_NE(std::string::npos,
            o.out.find("<td><bdi class=\"name\">Haven of the &lt;Long&gt; Night Watch</bdi> "
                       "&middot; class F"));
  EXPECT_NE(std::string::npos,
            o.out.find("<h2>Hex 0107 \u00b7 <bdi class=\"name\">Haven of the &lt;Long&gt; "
                       "Night Watch</bdi> &middot; System 506:"));
  EXPECT_EQ(
      roll({"--sector", "500", "--size", "2x8", "-f", "html"}, without).out,
      roll({"--sector", "500", "--size", "2x8", "-f", "html", "--no-catalogue"}, withCatalogue)
          .out);

  // Text, JSON and CSV are what scripts read: the same with a catalogue as without.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"1765500179"},
                                             {"-f", "json", "1765500179"},
                                             {"-f", "csv", "506"},
                                             {"--find", "--earthlike", "--limit", "3"},
                                             {"--sector", "500", "--size", "2x8"}}) {
    EXPECT_EQ(roll(args, without).out, roll(args, withCatalogue).out) << args[0];
  }
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"1765500179", "--catalogue", file_},
       "--catalogue is for the pages of -f html with keys, --find or --sector"},
      {{"-f", "json", "1", "--notes"},
       "--notes is for the pages of -f html with keys, --find or --sector"},
      {{"--census", "-f", "html", "--no-catalogue"},
       "--no-catalogue is for the pages of -f html with keys, --find or --sector"},
      {{"-f", "html", "1", "--catalogue", file_, "--no-catalogue"},
       "--catalogue and --no-catalogue do not go together"},
  };
  for (const Case& c : cases) {
    o = roll(c.args);
    EXPECT_EQ(2, o.status);
    EXPECT_EQ("orvane-roll: " + c.message, firstLine(o.err));
  }
  // A catalogue named on the command line must be one; the default one only costs the names.
  writeFile(dir_ + "/text", "not a catalogue\n");
  o = roll({"-f", "html", "1", "--catalogue", dir_ + "/text"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("orvane-roll: " + dir_ +
                "/text is not an Orvane catalogue (it is not an SQLite "
                "database); it is left as it is\n",
            o.err);
  o = roll({"-f", "html", "1"}, {{"ORVANE_CATALOGUE", dir_ + "/text"}});
  EXPECT_EQ(0, o.status);
  EXPECT_EQ("orvane-roll: " + dir_ +
                "/text is not an Orvane catalogue (it is not an SQLite "
                "database); it is left as it is; the page names no systems\n",
            o.err);
  EXPECT_EQ(plain.size() > 0, o.out.size() > 0);
}

}  // namespace
