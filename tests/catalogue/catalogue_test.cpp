// The catalogue file: entries added, changed and removed in transactions; export and import;
// files it must refuse and leave byte for byte as they were; where it lives.
#include "orvane/catalogue/catalogue.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "orvane/catalogue/entry_json.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::namesIn;
using test_support::readFile;
using test_support::writeFile;
using test_support::TempDir;

constexpr int64_t kStart = 1797109448;  // 2026-12-12T21:04:08Z

using test_support::exists;

// Fixture that gives each test its own temporary folder, with a catalogue path inside it that is
// not yet created. Catalogues from writable() read the fixture's now_ on every clock call, so a
// test moves time by changing now_ between changes.
class CatalogueFile : public ::testing::Test {
 protected:
  // Set here rather than in the member list so that dir_ is already initialised from temp_.
  // Nothing is created at the path: several tests check that the file is still absent.
  void SetUp() override { path_ = dir_ + "/campaign.sqlite3"; }
  void TearDown() override {
    // Only the read-only test mounts anything. TearDown runs before the members are destroyed, so
    // the tmpfs is detached before TempDir removes the folder. MNT_DETACH lets the unmount go
    // through even if the mount is still busy.
    if (mounted_) umount2(mounted_->c_str(), MNT_DETACH);
  }

  // A catalogue for writing whose clock reads `now_`.
  Catalogue writable(const std::string& path) {
    Catalogue catalogue;
    std::string reason;
    // EXPECT rather than ASSERT because the helper must return a value. A failed open is recorded
    // and the test goes on with a closed catalogue.
    EXPECT_TRUE(catalogue.open(path, CatalogueAccess::Write, reason)) << reason;
    // The lambda captures this and reads now_ at each call, not once. A catalogue made here must
    // therefore not outlive the fixture.
    catalogue.setClock([this] { return now_; });
    return catalogue;
  }

  // Applies one change in its own transaction.
  Catalogue::Put change(Catalogue& catalogue, int32_t key, const EntryChange& c,
                        bool mustExist = false) {
    std::string reason;
    // Starts as Missing, so a put that fails outright reports Missing to the caller.
    Catalogue::Put result = Catalogue::Put::Missing;
    // Begin, put and commit are checked one by one, so a failure names the step and its reason.
    EXPECT_TRUE(catalogue.begin(reason)) << reason;
    EXPECT_TRUE(catalogue.put(key, c, mustExist, result, reason)) << reason;
    EXPECT_TRUE(catalogue.commit(reason)) << reason;
    return result;
  }

  std::optional<CatalogueEntry> get(Catalogue& catalogue, int32_t key) {
    std::optional<CatalogueEntry> entry;
    std::string reason;
    // A key that is not there still succeeds and leaves the optional empty; tests rely on this
    // with EXPECT_FALSE(get(...)).
    EXPECT_TRUE(catalogue.get(key, entry, reason)) << reason;
    return entry;
  }

  // Every entry as the JSON lines of an export.
  std::vector<std::string> lines(Catalogue& catalogue, const std::string& tag = "") {
    std::vector<std::string> out;
    std::string reason;
    // An empty tag lists every entry. The callback returns true to go on: the comma operator runs
    // push_back and then yields true.
    EXPECT_TRUE(catalogue.forEach(
        tag, [&](const CatalogueEntry& e) { return out.push_back(entryJson(e)), true; }, reason))
        << reason;
    return out;
  }

  // Declared before dir_ on purpose: members are initialised in declaration order, and dir_ is
  // read from temp_.
  TempDir temp_{"orvane-catalogue"};
  const std::string dir_ = temp_.path();
  std::string path_;
  int64_t now_ = kStart;
  // Holds the mount point only while a tmpfs is mounted, so TearDown knows whether to unmount.
  std::optional<std::string> mounted_;
};

// Sets the name and the tags to add. Notes and tags to remove are left unset, so a put of this
// change keeps the notes already stored.
EntryChange named(const std::string& name, std::vector<std::string> tags = {}) {
  EntryChange c;
  c.name = name;
  c.addTags = std::move(tags);
  return c;
}

TEST_F(CatalogueFile, AddThenChangeKeepsWhenItWasAdded) {
  Catalogue catalogue = writable(path_);
  EntryChange first = named("Kepler's Rest", {"candidates", "b"});
  first.notes = "The players must not know.\n\tSecond line.";
  // The key is an arbitrary 32-bit number. The first put of a key reports Added.
  EXPECT_EQ(Catalogue::Put::Added, change(catalogue, 1765500179, first));
  std::optional<CatalogueEntry> entry = get(catalogue, 1765500179);
  ASSERT_TRUE(entry);
  EXPECT_EQ("Kepler's Rest", entry->name);
  EXPECT_EQ("The players must not know.\n\tSecond line.", entry->notes);
  // The tags went in as "candidates", "b" and come back sorted.
  EXPECT_EQ((std::vector<std::string>{"b", "candidates"}), entry->tags);
  EXPECT_EQ("2026-12-12T21:04:08Z", entry->added);
  EXPECT_EQ(entry->added, entry->changed);

  // The same values again change nothing, not even the time it was changed.
  now_ += 60;
  // Identical values still report Updated, but the next line shows that `changed` stays at kStart
  // even though the clock is now 60 seconds later.
  EXPECT_EQ(Catalogue::Put::Updated, change(catalogue, 1765500179, first));
  EXPECT_EQ("2026-12-12T21:04:08Z", get(catalogue, 1765500179)->changed);

  // A name alone: the notes stay, tags are added to, and the change is stamped.
  EntryChange rename = named("Kepler's Last Rest", {"visited"});
  // One tag is added and one removed in the same change. "candidates" survives because it was not
  // named in either list.
  rename.removeTags = {"b"};
  EXPECT_EQ(Catalogue::Put::Updated, change(catalogue, 1765500179, rename));
  entry = get(catalogue, 1765500179);
  EXPECT_EQ("Kepler's Last Rest", entry->name);
  EXPECT_EQ("The players must not know.\n\tSecond line.", entry->notes);
  EXPECT_EQ((std::vector<std::string>{"candidates", "visited"}), entry->tags);
  EXPECT_EQ("2026-12-12T21:04:08Z", entry->added);
  // Stamped with kStart + 60, one minute after `added`.
  EXPECT_EQ("2026-12-12T21:05:08Z", entry->changed);
}

TEST_F(CatalogueFile, AnEditOfAKeyThatIsNotThereAddsNothing) {
  Catalogue catalogue = writable(path_);
  change(catalogue, 1, named("one"));
  // With mustExist set, an absent key gives Missing and stores nothing, so the catalogue still
  // holds only key 1.
  EXPECT_EQ(Catalogue::Put::Missing, change(catalogue, 2, named("two"), /*mustExist=*/true));
  EXPECT_FALSE(get(catalogue, 2));
  EXPECT_EQ(1u, lines(catalogue).size());
}

TEST_F(CatalogueFile, ListsInKeyOrderAndByTag) {
  Catalogue catalogue = writable(path_);
  // More than one page of the list, keys at both ends of the range.
  std::string reason;
  ASSERT_TRUE(catalogue.begin(reason)) << reason;
  Catalogue::Put result;
  // The five keys cover the negative and positive extremes and zero, so the ordering has to follow
  // signed value, not insertion order.
  for (int32_t key : {5, -3, INT32_MAX, INT32_MIN, 0}) {
    ASSERT_TRUE(catalogue.put(key, named("", {"edge"}), false, result, reason)) << reason;
  }
  // 1100 more keys, 1000 to 2099, all in one transaction. With the five edge keys that makes 1105
  // entries. Of these 550 are odd, because 1001 to 2099 step 2 is 550 keys.
  for (int32_t key = 1000; key < 2100; ++key) {
    ASSERT_TRUE(catalogue.put(key, named("", {key % 2 ? "odd" : "even"}), false, result, reason));
  }
  ASSERT_TRUE(catalogue.commit(reason)) << reason;

  std::vector<int32_t> keys;
  ASSERT_TRUE(catalogue.forEach(
      "", [&](const CatalogueEntry& e) { return keys.push_back(e.key), true; }, reason));
  ASSERT_EQ(1105u, keys.size());
  // Ascending signed order, from INT32_MIN first to INT32_MAX last.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(INT32_MIN, keys.front());
  EXPECT_EQ(INT32_MAX, keys.back());
  EXPECT_EQ(550u, lines(catalogue, "odd").size());
  EXPECT_EQ(5u, lines(catalogue, "edge").size());
  // A tag that no entry carries gives an empty list, not a failure.
  EXPECT_EQ(0u, lines(catalogue, "none").size());

  // Stopping early.
  int seen = 0;
  // The callback returns false on its third call (++seen is 3, and 3 < 3 is false). forEach stops
  // there yet still reports success, so seen ends at 3.
  ASSERT_TRUE(catalogue.forEach(
      "", [&](const CatalogueEntry&) { return ++seen < 3; }, reason));
  EXPECT_EQ(3, seen);
}

// The stored keys are -20, 10 and 30. The cases look up the next key in either direction, from a
// key that exists, from one that does not (11 back finds 10), from the ends of the int32 range,
// and past the last key in a direction, which gives nullopt.
TEST_F(CatalogueFile, NeighboursInKeyOrder) {
  Catalogue catalogue = writable(path_);
  for (int32_t key : {10, -20, 30}) change(catalogue, key, named("k"));
  struct Case {
    int32_t from;
    bool forward;
    std::optional<int32_t> expected;
  } cases[] = {
      {10, true, 30},           {10, false, -20},
      {11, false, 10},          {-20, false, std::nullopt},
      {30, true, std::nullopt}, {INT32_MIN, true, -20},
      {INT32_MAX, false, 30},
  };
  for (const Case& c : cases) {
    std::optional<int32_t> found;
    std::string reason;
    // The call succeeds even when there is no neighbour; that case leaves found empty.
    ASSERT_TRUE(catalogue.neighbour(c.from, c.forward, found, reason)) << reason;
    EXPECT_EQ(c.expected, found) << c.from << (c.forward ? " forward" : " back");
  }
}

TEST_F(CatalogueFile, RemoveReportsWhatWasNotThereAndRemovesTheRest) {
  Catalogue catalogue = writable(path_);
  for (int32_t key : {1, 2, 3}) change(catalogue, key, named("k", {"t"}));
  std::vector<int32_t> missing;
  std::string reason;
  // 1 and 3 are removed and 9 is reported as missing. The call as a whole still succeeds, and key
  // 2 is the one left.
  ASSERT_TRUE(catalogue.remove({1, 9, 3}, missing, reason)) << reason;
  EXPECT_EQ(std::vector<int32_t>{9}, missing);
  EXPECT_EQ(1u, lines(catalogue).size());
  // Its tags went with it.
  change(catalogue, 1, named("again"));
  EXPECT_TRUE(get(catalogue, 1)->tags.empty());
}

TEST_F(CatalogueFile, AnUnfinishedBatchLeavesNothing) {
  Catalogue catalogue = writable(path_);
  change(catalogue, 1, named("kept"));
  std::string reason;
  Catalogue::Put result;
  {
    // A second Catalogue on the same file. It begins, puts two changes and is destroyed inside
    // this block without a commit, so neither change reaches the file.
    Catalogue doomed = writable(path_);
    ASSERT_TRUE(doomed.begin(reason)) << reason;
    ASSERT_TRUE(doomed.put(2, named("two"), false, result, reason));
    ASSERT_TRUE(doomed.put(1, named("renamed"), false, result, reason));
  }  // destroyed without commit
  ASSERT_TRUE(catalogue.begin(reason)) << reason;
  ASSERT_TRUE(catalogue.put(3, named("three"), false, result, reason));
  // rollback drops key 3 from the first catalogue's own batch. Only key 1, still named "kept", is
  // left.
  catalogue.rollback();
  EXPECT_EQ(1u, lines(catalogue).size());
  EXPECT_EQ("kept", get(catalogue, 1)->name);
  // A change that breaks a limit is refused inside a batch too.
  ASSERT_TRUE(catalogue.begin(reason));
  // The name is checked by put itself, even in an open transaction, and the reason uses the same
  // wording as checkName.
  EXPECT_FALSE(catalogue.put(4, named("bad\n"), false, result, reason));
  EXPECT_EQ("a name may not hold control characters such as a newline or a tab", reason);
}

TEST_F(CatalogueFile, EveryKindOfTextComesBack) {
  Catalogue catalogue = writable(path_);
  // Quoting, markup, SQL-like text, multibyte text and placeholder-like text all have to be stored
  // and read back byte for byte.
  const std::string texts[] = {
      "\"quoted\" 'single'",
      "<script>alert(1)</script>",
      "'); DROP TABLE entry; --",
      "\xF0\x9F\x9A\x80\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x9A\x80",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
      "%s ? ?1 :name @x $y",
  };
  int32_t key = 0;
  for (const std::string& text : texts) {
    EntryChange c = named(text);
    c.notes = text + "\n" + text;
    change(catalogue, ++key, c);
  }
  EntryChange big;
  // 65536 bytes is exactly the notes limit that checkNotes allows. A line end goes at byte 0 and
  // at every 97th byte after it.
  big.notes = std::string(65536, 'x');
  for (std::size_t i = 0; i < big.notes->size(); i += 97) (*big.notes)[i] = '\n';
  change(catalogue, ++key, big);

  // A separate read-only catalogue, so the values are checked as they are in the file and not just
  // as the writer holds them.
  Catalogue reader;
  std::string reason;
  ASSERT_TRUE(reader.open(path_, CatalogueAccess::Read, reason)) << reason;
  key = 0;
  for (const std::string& text : texts) {
    std::optional<CatalogueEntry> entry = get(reader, ++key);
    ASSERT_TRUE(entry);
    EXPECT_EQ(text, entry->name);
    EXPECT_EQ(text + "\n" + text, entry->notes);
  }
  EXPECT_EQ(*big.notes, get(reader, ++key)->notes);
}

TEST_F(CatalogueFile, ExportThenImportIntoAnEmptyCatalogueGivesItBack) {
  Catalogue source = writable(path_);
  EntryChange c = named("<b>Bold</b> \xF0\x9F\x8C\x8C", {"z", "a"});
  c.notes = "secret\n\"quoted\"";
  change(source, 1765500179, c);
  // Key -5 is added an hour after key 1765500179. The rename that follows stamps that key's
  // `changed` an hour after its `added`, so the export holds differing times.
  now_ += 3600;
  change(source, -5, named(""));
  change(source, 1765500179, named("renamed"));
  // The export lines are in key order, so -5 comes before 1765500179.
  const std::vector<std::string> exported = lines(source);

  Catalogue copy = writable(dir_ + "/copy.sqlite3");
  // Import takes `added` and `changed` from each line, so the copy's clock moving by a day must
  // not alter the exported text.
  now_ += 86400;  // the copy's clock must not show in it
  std::string reason;
  ASSERT_TRUE(copy.begin(reason)) << reason;
  for (const std::string& line : exported) {
    ImportedEntry imported;
    ASSERT_TRUE(readEntryJson(line, imported, reason)) << reason;
    Catalogue::Imported result;
    ASSERT_TRUE(copy.import(imported, result, reason)) << reason;
    // In an empty catalogue every imported line is new.
    EXPECT_EQ(Catalogue::Imported::Added, result);
  }
  ASSERT_TRUE(copy.commit(reason)) << reason;
  EXPECT_EQ(exported, lines(copy));
}

// Two people share a campaign: a line takes the place of a catalogued name or notes only when it
// was changed later, tags are merged either way, and `changed` becomes the later of the two.
TEST_F(CatalogueFile, ImportKeepsWhatIsNewerAndMergesTags) {
  // The entry there: added at 21:04:08, changed at 21:05:48; the import runs at 21:20:48.
  const std::string added = "2026-12-12T21:04:08Z", changed = "2026-12-12T21:05:48Z";
  const std::string older = "2026-12-01T00:00:00Z", newer = "2026-12-12T21:10:00Z";
  const std::string now = "2026-12-12T21:20:48Z";
  using R = Catalogue::Imported;
  struct Case {
    const char* what;
    std::string line;  // the members after "key": 7
    std::string name, notes;
    std::vector<std::string> tags;
    std::string changed;
    R result;
  };
  // Builds the JSON text for the `added` and `changed` members, with a leading comma so it can
  // follow other members.
  const auto times = [](const std::string& a, const std::string& c) {
    return R"(, "added": ")" + a + R"(", "changed": ")" + c + "\"";
  };
  // As the table shows: name and notes from a line replace ours only when its `changed` is later
  // than ours, and an equal time keeps ours. Tags are merged in every case. The result is Kept
  // when the line's different text was refused, Updated when something was taken and nothing
  // refused, and Unchanged when nothing differs. A line with no times counts as changed at the
  // import's time. A line with only `added` counts as changed at that time.
  const Case cases[] = {
      {"an older copy", R"(, "name": "theirs", "notes": "their notes")" + times(older, older),
       "mine", "my notes", {"a"}, changed, R::Kept},
      {"an older copy without a name", R"(, "name": "", "notes": "")" + times(older, older),
       "mine", "my notes", {"a"}, changed, R::Kept},
      {"an older copy with a new tag", R"(, "name": "theirs", "tags": ["b"])" + times(older, older),
       "mine", "my notes", {"a", "b"}, changed, R::Kept},
      {"an older copy of the same text, a new tag",
       R"(, "name": "mine", "tags": ["b", "a"])" + times(older, older), "mine", "my notes",
       {"a", "b"}, changed, R::Updated},
      {"a newer copy", R"(, "name": "theirs", "notes": "their notes")" + times(older, newer),
       "theirs", "their notes", {"a"}, newer, R::Updated},
      {"a newer copy that cleared the name", R"(, "name": "")" + times(added, newer), "",
       "my notes", {"a"}, newer, R::Updated},
      {"a newer copy without name and notes", R"(, "tags": ["c"])" + times(added, newer), "mine",
       "my notes", {"a", "c"}, newer, R::Updated},
      {"a newer copy of the same text", R"(, "name": "mine", "notes": "my notes")" +
                                            times(added, newer),
       "mine", "my notes", {"a"}, newer, R::Updated},
      {"a copy as new, of other text", R"(, "name": "theirs")" + times(added, changed), "mine",
       "my notes", {"a"}, changed, R::Kept},
      {"the entry's own export",
       R"(, "name": "mine", "notes": "my notes", "tags": ["a"])" + times(added, changed), "mine",
       "my notes", {"a"}, changed, R::Unchanged},
      {"an older line with nothing new", R"(, "tags": ["a"])" + times(older, older), "mine",
       "my notes", {"a"}, changed, R::Unchanged},
      {"a line with no times is as new as the import", R"(, "name": "theirs")", "theirs",
       "my notes", {"a"}, now, R::Updated},
      {"a line with only its added time", R"(, "name": "theirs", "added": ")" + newer + "\"",
       "theirs", "my notes", {"a"}, newer, R::Updated},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from kStart on a file of its own, so no case sees another's entry.
    now_ = kStart;
    Catalogue catalogue = writable(dir_ + "/case" + std::to_string(++n) + ".sqlite3");
    EntryChange mine = named("mine", {"a"});
    mine.notes = "my notes";
    change(catalogue, 7, mine);
    now_ += 100;
    // The same name again: the entry is not restamped, so `changed` stays at kStart for now.
    change(catalogue, 7, named("mine", {}));  // the same name: no change, no new time
    // Two real edits at kStart + 100, the second restoring the first notes. The text ends as it
    // began, but `changed` is now kStart + 100 while `added` stays at kStart.
    change(catalogue, 7, [] {
      EntryChange e;
      e.notes = "my notes ";
      return e;
    }());
    change(catalogue, 7, [] {
      EntryChange e;
      e.notes = "my notes";
      return e;
    }());
    ASSERT_EQ(changed, get(catalogue, 7)->changed);
    // The import runs at kStart + 1000. That is the time a line without times is taken to have.
    now_ += 900;

    std::string reason;
    ImportedEntry imported;
    // Each case line supplies only the members after the key, so it is wrapped here into one JSON
    // object for key 7.
    ASSERT_TRUE(readEntryJson(R"({"key": 7)" + c.line + "}", imported, reason)) << reason;
    ASSERT_TRUE(catalogue.begin(reason)) << reason;
    // Starts as Added, a result no case expects. A passing check therefore shows that import set
    // the result itself.
    Catalogue::Imported result = R::Added;
    ASSERT_TRUE(catalogue.import(imported, result, reason)) << reason;
    ASSERT_TRUE(catalogue.commit(reason)) << reason;
    EXPECT_EQ(c.result, result);
    const CatalogueEntry entry = *get(catalogue, 7);
    EXPECT_EQ(c.name, entry.name);
    EXPECT_EQ(c.notes, entry.notes);
    EXPECT_EQ(c.tags, entry.tags);
    // In every case import leaves `added` as it was.
    EXPECT_EQ(added, entry.added);
    EXPECT_EQ(c.changed, entry.changed);
  }
}

TEST_F(CatalogueFile, ReadingNeverCreatesAndWritingCreatesOnlyOnChange) {
  Catalogue reader;
  std::string reason;
  ASSERT_TRUE(reader.open(path_, CatalogueAccess::Read, reason)) << reason;
  EXPECT_TRUE(lines(reader).empty());
  EXPECT_FALSE(get(reader, 1));
  // A catalogue opened for reading cannot begin a transaction.
  EXPECT_FALSE(reader.begin(reason));
  // Listing and looking up an absent file succeed with empty results, and they do not create it.
  EXPECT_FALSE(exists(path_));

  Catalogue writer = writable(path_);
  std::vector<int32_t> missing;
  // Removing from an absent file reports the key as missing and still does not create the file.
  ASSERT_TRUE(writer.remove({4}, missing, reason)) << reason;
  EXPECT_EQ(std::vector<int32_t>{4}, missing);
  EXPECT_FALSE(exists(path_));
  change(writer, 1, named("first"));
  EXPECT_TRUE(exists(path_));
  // Nothing left over from making it.
  EXPECT_EQ(std::set<std::string>{"campaign.sqlite3"}, namesIn(dir_));
  // A reader opened before the file existed sees it once it is there.
  ASSERT_TRUE(reader.open(path_, CatalogueAccess::Read, reason)) << reason;
  // The same reader, opened again, now finds the entry the writer made.
  EXPECT_EQ("first", get(reader, 1)->name);
}

TEST_F(CatalogueFile, TheDefaultPlaceGetsPrivateFoldersOnFirstWrite) {
  CatalogueLocation location;
  location.path = dir_ + "/data/orvane/catalogue.sqlite3";
  // makeFolders marks this as the default place. Its missing folders may be created, but only when
  // something is first written.
  location.makeFolders = true;
  Catalogue catalogue;
  std::string reason;
  ASSERT_TRUE(catalogue.open(location, CatalogueAccess::Write, reason)) << reason;
  // Opening for writing makes no folders.
  EXPECT_FALSE(exists(dir_ + "/data"));
  // The first change creates both missing folders, each with mode 0700.
  ASSERT_TRUE(catalogue.setName(3, "three", reason)) << reason;
  for (const char* folder : {"/data", "/data/orvane"}) {
    struct stat st {};
    ASSERT_EQ(0, stat((dir_ + folder).c_str(), &st)) << folder;
    EXPECT_EQ(0700u, st.st_mode & 0777) << folder;
  }
  // A file named by the user gets no folders made for it.
  Catalogue named;
  // A path given without makeFolders opens fine. The failure only comes at the first change, and
  // the reason names the missing folder.
  ASSERT_TRUE(named.open(dir_ + "/nowhere/c.sqlite3", CatalogueAccess::Write, reason));
  EXPECT_FALSE(named.setName(1, "x", reason));
  EXPECT_EQ("cannot create the catalogue " + dir_ + "/nowhere/c.sqlite3: the folder " + dir_ +
                "/nowhere is missing",
            reason);
}

// A link made ahead of its catalogue gets the catalogue at its target; where that cannot be, the
// reason says why. Never a failure without one.
TEST_F(CatalogueFile, ALinkToAFileNotYetThereGetsItsTargetMade) {
  // Relative link targets resolve against the link's own folder. The chain is link-to-link, then
  // link, then real.sqlite3, and none of these exist yet.
  ASSERT_EQ(0, symlink("real.sqlite3", (dir_ + "/link").c_str()));
  ASSERT_EQ(0, symlink("link", (dir_ + "/link-to-link").c_str()));
  {
    Catalogue catalogue = writable(dir_ + "/link-to-link");
    // The note names the path as given, not the link's target.
    EXPECT_EQ("there is no catalogue at " + dir_ + "/link-to-link yet", catalogue.absentNote());
    change(catalogue, 1, named("through two links"));
  }
  struct stat st {};
  ASSERT_EQ(0, lstat((dir_ + "/link").c_str(), &st));
  // The catalogue was created at the end of the chain; the links themselves were not replaced by
  // the file.
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  Catalogue direct = writable(dir_ + "/real.sqlite3");
  EXPECT_EQ("through two links", get(direct, 1)->name);
  // Once a file is there, absentNote is empty.
  EXPECT_EQ("", direct.absentNote());

  const std::string dangling = dir_ + "/dangling";
  // A link whose target lies in a missing folder. The reason gives both the resolved target and
  // the folder that is missing.
  ASSERT_EQ(0, symlink("gone/c.sqlite3", dangling.c_str()));
  Catalogue catalogue = writable(dangling);
  std::string reason;
  EXPECT_FALSE(catalogue.setName(1, "x", reason));
  EXPECT_EQ("cannot create the catalogue " + dangling + ": it is a link to " + dir_ +
                "/gone/c.sqlite3, and the folder " + dir_ + "/gone is missing",
            reason);
}

// An empty read is also what a typo in a catalogue's name gives: a named file that is not there
// says so; the default place, empty until its first change, does not.
TEST_F(CatalogueFile, ANamedCatalogueThatIsNotThereSaysSo) {
  // Opening an absent file for reading succeeds. Only absentNote tells a path given by name apart
  // from the default place, and neither open creates a file or folder.
  Catalogue named;
  std::string reason;
  ASSERT_TRUE(named.open(path_, CatalogueAccess::Read, reason)) << reason;
  EXPECT_EQ("there is no catalogue at " + path_ + " yet", named.absentNote());
  CatalogueLocation place;
  place.path = dir_ + "/data/orvane/catalogue.sqlite3";
  place.makeFolders = true;
  Catalogue byDefault;
  ASSERT_TRUE(byDefault.open(place, CatalogueAccess::Read, reason)) << reason;
  EXPECT_EQ("", byDefault.absentNote());
  EXPECT_FALSE(exists(path_));
  EXPECT_FALSE(exists(dir_ + "/data"));
}

// What SQLite says of a file it cannot read is said in the catalogue's own words.
TEST_F(CatalogueFile, SqlitesOwnWordsNeverReachTheReason) {
  {
    Catalogue catalogue = writable(path_);
    change(catalogue, 1, named("one"));
  }
  // A page size of 3 in the header: the first bytes are a catalogue's, the rest is unreadable.
  std::string bytes = readFile(path_);
  // Bytes 16 and 17 are the two-byte page size field of the SQLite header.
  bytes[16] = 0, bytes[17] = 3;
  writeFile(path_, bytes);
  const std::string notOurs =
      path_ + " is not an Orvane catalogue (it is not an SQLite database); it is left as it is";
  for (CatalogueAccess access : {CatalogueAccess::Read, CatalogueAccess::Write}) {
    Catalogue catalogue;
    std::string reason;
    std::optional<CatalogueEntry> entry;
    // The failure may show at open or only at the first read. Thanks to the short-circuit, reason
    // holds whichever came first, and either way it must be the catalogue's own wording.
    EXPECT_FALSE(catalogue.open(path_, access, reason) && catalogue.get(1, entry, reason));
    EXPECT_EQ(notOurs, reason);
  }
  Catalogue catalogue;
  std::string reason;
  EXPECT_FALSE(catalogue.open(path_, CatalogueAccess::Write, reason) &&
               catalogue.setName(2, "x", reason));
  EXPECT_EQ(notOurs, reason);
  // Neither the read attempts nor the write attempts changed a byte of the damaged file.
  EXPECT_EQ(bytes, readFile(path_));
}

// Another program's SQLite database.
void makeOtherDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(db, "CREATE TABLE notes (x TEXT); INSERT INTO notes VALUES ('mine');",
                         nullptr, nullptr, nullptr));
  sqlite3_close(db);
}

// Writes the database header's user_version. SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE
// makes a missing file fail rather than be created.
void setVersion(const std::string& path, int version) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr,
                         nullptr, nullptr));
  sqlite3_close(db);
}

TEST_F(CatalogueFile, FilesThatAreNotCataloguesAreRefusedAndLeftAlone) {
  // The same bytes on every run, so a failure can be repeated.
  std::string random(4096, '\0');
  for (std::size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<char>((i * 2654435761u) >> 13);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  } cases[] = {
      {"random", [&](const std::string& p) { writeFile(p, random); },
       "it is not an SQLite database"},
      {"text", [](const std::string& p) { writeFile(p, "1765500179 my system\n"); },
       "it is not an SQLite database"},
      {"empty", [](const std::string& p) { writeFile(p, ""); }, "it is empty"},
      {"other", makeOtherDatabase, "it is another program's database"},
      {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, "it is a folder"},
      {"header only", [](const std::string& p) { writeFile(p, "SQLite format 3"); },
       "it is not an SQLite database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/" + c.name;
    c.make(path);
    const std::string before = readFile(path);
    for (CatalogueAccess access : {CatalogueAccess::Read, CatalogueAccess::Write}) {
      Catalogue catalogue;
      std::string reason;
      EXPECT_FALSE(catalogue.open(path, access, reason));
      // Every kind of refusal shares one sentence shape and differs only in the part in brackets.
      EXPECT_EQ(path + " is not an Orvane catalogue (" + c.why + "); it is left as it is", reason);
      // A catalogue whose open failed also refuses to change.
      EXPECT_FALSE(catalogue.setName(1, "x", reason));
    }
    EXPECT_EQ(before, readFile(path));
    // Refusing the file must not leave a rollback journal beside it either.
    EXPECT_FALSE(exists(path + "-journal"));
  }
}

TEST_F(CatalogueFile, ANewerCatalogueIsRefusedAndLeftAlone) {
  {
    Catalogue catalogue = writable(path_);
    change(catalogue, 1, named("from the future"));
  }
  // The expected text below assumes kCatalogueVersion is 1, so the file now claims version 2.
  setVersion(path_, kCatalogueVersion + 1);
  const std::string before = readFile(path_);
  for (CatalogueAccess access : {CatalogueAccess::Read, CatalogueAccess::Write}) {
    Catalogue catalogue;
    std::string reason;
    EXPECT_FALSE(catalogue.open(path_, access, reason));
    EXPECT_EQ(path_ +
                  " was written by a newer Orvane (catalogue version 2; this one knows up to "
                  "1); it is left as it is",
              reason);
  }
  EXPECT_EQ(before, readFile(path_));
}

TEST_F(CatalogueFile, AReadOnlyCatalogueReadsAndSaysWhyItCannotChange) {
  const std::string folder = dir_ + "/ro";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
  const std::string path = folder + "/c.sqlite3";
  std::string why;
  // Root is not stopped by file modes, so a chmod would not block its writes. A tmpfs remounted
  // read-only is used instead.
  if (geteuid() == 0) {
    // Root writes through file modes: a read-only mount stands in for them.
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "); run as another user or as root with mounts allowed";
    }
    // Recorded at once so that TearDown unmounts it even if a later ASSERT fails.
    mounted_ = folder;
  }
  {
    Catalogue catalogue = writable(path);
    change(catalogue, 1, named("one"));
  }
  if (mounted_) {
    ASSERT_EQ(0, mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr))
        << std::strerror(errno);
    // The strerror text of EROFS.
    why = "Read-only file system";
  } else {
    // Only the file is made read-only; the folder stays writable. The strerror text of EACCES
    // follows.
    chmod(path.c_str(), 0444);
    why = "Permission denied";
  }
  for (CatalogueAccess access : {CatalogueAccess::Read, CatalogueAccess::Write}) {
    Catalogue catalogue;
    std::string reason;
    // Opening for writing still succeeds and reads work. The refusal only comes with the first
    // change, and its reason ends in the system's error text.
    ASSERT_TRUE(catalogue.open(path, access, reason)) << reason;
    EXPECT_EQ("one", get(catalogue, 1)->name);
    EXPECT_EQ(1u, lines(catalogue).size());
    if (access == CatalogueAccess::Write) {
      EXPECT_FALSE(catalogue.setName(2, "two", reason));
      EXPECT_EQ("cannot change the catalogue " + path + ": " + why, reason);
    }
  }
}

// A journal left beside a catalogue that was since deleted belongs to no file: a new catalogue
// made in its place must not take it for its own and play it back.
TEST_F(CatalogueFile, ANewCatalogueIgnoresAJournalLeftByADeletedOne) {
  {
    Catalogue old = writable(path_);
    // 300 entries with 100-byte names fill many pages, so deleting them writes a sizeable journal.
    for (int32_t key = 0; key < 300; ++key) change(old, key, named(std::string(100, 'o')));
  }
  // The journal of a change under way, as a killed program leaves it.
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  // cache_size = 1 makes SQLite spill changed pages, and so the journal, to disk while the
  // transaction is still open. The journal can then be copied while it describes a change under
  // way.
  ASSERT_EQ(
      SQLITE_OK,
      sqlite3_exec(
          db,
          "PRAGMA synchronous = OFF; PRAGMA cache_size = 1; BEGIN IMMEDIATE; DELETE FROM entry;",
          nullptr, nullptr, nullptr));
  ASSERT_TRUE(exists(path_ + "-journal"));
  const std::string journal = readFile(path_ + "-journal");
  // The rollback and close remove the journal. The database file is then deleted and the copied
  // journal put back beside the now empty path.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::remove(path_.c_str());
  writeFile(path_ + "-journal", journal);

  // Had the new catalogue played back the journal, the 300 old rows would reappear beside key 1.
  Catalogue fresh = writable(path_);
  change(fresh, 1, named("new"));
  Catalogue reader;
  std::string reason;
  ASSERT_TRUE(reader.open(path_, CatalogueAccess::Read, reason)) << reason;
  EXPECT_EQ(1u, lines(reader).size()) << "the old catalogue's rows came back";
  EXPECT_EQ("new", get(reader, 1)->name);
}

TEST(CatalogueLocation, GivenThenEnvironmentThenDataHome) {
  struct Case {
    const char* given;
    const char* catalogue;  // $ORVANE_CATALOGUE; nullptr unset
    const char* dataHome;   // $XDG_DATA_HOME
    const char* home;
    const char* path;
    bool makeFolders;
  } cases[] = {
      {"mine.sqlite3", "/env.sqlite3", "/data", "/home/u", "mine.sqlite3", false},
      {"", "/env.sqlite3", "/data", "/home/u", "/env.sqlite3", false},
      {"", "", "/data", "/home/u", "/data/orvane/catalogue.sqlite3", true},
      {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/orvane/catalogue.sqlite3", true},
      {"", nullptr, "relative", "/home/u", "/home/u/.local/share/orvane/catalogue.sqlite3", true},
  };
  const auto set = [](const char* name, const char* value) {
    // A null value unsets the variable rather than setting it to empty, so the cases can tell the
    // two apart.
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  for (const Case& c : cases) {
    set("ORVANE_CATALOGUE", c.catalogue);
    set("XDG_DATA_HOME", c.dataHome);
    set("HOME", c.home);
    CatalogueLocation location;
    std::string reason;
    ASSERT_TRUE(locateCatalogue(c.given, location, reason)) << reason;
    EXPECT_EQ(c.path, location.path);
    EXPECT_EQ(c.makeFolders, location.makeFolders);
  }
  unsetenv("ORVANE_CATALOGUE");
}

}  // namespace
}  // namespace orvane
