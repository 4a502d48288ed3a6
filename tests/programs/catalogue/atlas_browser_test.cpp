// The atlas of orvane-catalogue in a real browser: headless Chromium lays it out and dumps its DOM
// after a small script, added to a copy of the page, has written what a reader sees (each
// section's key, the text of its name, its notes) into one element; printed to PDF, poppler's
// pdfinfo counts its pages. Skipped, with a message, where chromium or pdfinfo is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a program to its exit, stdout into `out` and stderr into `err`; returns its status.
int run(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the reader sees, as JSON in <pre id="seen">: per section its key, the text of its name,
// the elements inside the name (none: a name is text), its notes' text (null without notes);
// per index row its key, link and name.
constexpr char kLook[] =
    "<script>\n"
    "const seen = {sections: [], rows: [], scripts: document.scripts.length - 1};\n"
    "for (const s of document.querySelectorAll('section.system')) {\n"
    "  const name = s.querySelector('h2 .name');\n"
    "  const notes = s.querySelector('.notes p');\n"
    "  seen.sections.push({key: s.dataset.key, id: s.id,\n"
    "    name: name ? name.textContent : null, nameElements: name ? name.children.length : 0,\n"
    "    notes: notes ? notes.textContent : null});\n"
    "}\n"
    "for (const r of document.querySelectorAll('table.atlas tbody tr')) {\n"
    "  seen.rows.push({key: r.dataset.key, href: r.querySelector('a').getAttribute('href'),\n"
    "    name: r.querySelector('td.name').textContent});\n"
    "}\n"
    "const pre = document.createElement('pre');\n"
    "pre.id = 'seen';\n"
    "pre.textContent = JSON.stringify(seen);\n"
    "document.body.appendChild(pre);\n"
    "</script>\n";

std::string unescape(std::string text) {
  const std::pair<const char*, const char*> refs[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [from, to] : refs) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::strlen(from), to);
    }
  }
  return text;
}

class AtlasInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = findProgram("chromium");
    pdfinfo_ = findProgram("pdfinfo");
    if (chromium_.empty() || pdfinfo_.empty()) {
      GTEST_SKIP() << "browser tests need chromium and pdfinfo on PATH (Debian packages "
                      "chromium and poppler-utils); not found, so skipped";
    }
    char pattern[] = "/tmp/orvane-atlas-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    catalogue_ = (dir_ / "campaign.sqlite3").string();
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  fs::path catalogueRun(std::vector<std::string> args, const std::string& name) {
    args.insert(args.begin(), ORVANE_CATALOGUE_PATH);
    args.insert(args.end(), {"--catalogue", catalogue_});
    const fs::path out = dir_ / name;
    EXPECT_EQ(0, run(args, out, dir_ / (name + ".err"))) << readFile(dir_ / (name + ".err"));
    return out;
  }

  bool chromium(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<std::string> all{chromium_,
                                 "--headless",
                                 "--no-sandbox",
                                 "--disable-gpu",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--disable-dev-shm-usage",
                                 "--user-data-dir=" + (dir_ / "profile").string()};
    all.insert(all.end(), args.begin(), args.end());
    const fs::path err = dir_ / "chromium.err";
    const int status = run(all, out, err);
    EXPECT_EQ(0, status) << readFile(err);
    return status == 0;
  }

  nlohmann::json seen(const fs::path& page) {
    const fs::path copy = dir_ / (page.stem().string() + "-look.html");
    writeFile(copy, readFile(page) + kLook);
    const fs::path dom = dir_ / (page.stem().string() + ".dom");
    if (!chromium({"--dump-dom", "file://" + copy.string()}, dom)) return {};
    const std::string text = readFile(dom);
    const std::size_t open = text.find("<pre id=\"seen\">");
    const std::size_t close = text.find("</pre>", open);
    if (open == std::string::npos || close == std::string::npos) {
      ADD_FAILURE() << "no result in the DOM";
      return {};
    }
    const std::size_t from = open + std::strlen("<pre id=\"seen\">");
    return nlohmann::json::parse(unescape(text.substr(from, close - from)));
  }

  int printedPages(const fs::path& page) {
    const fs::path pdf = dir_ / (page.stem().string() + ".pdf");
    if (!chromium(
            {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string(), "file://" + page.string()},
            dir_ / "print.out")) {
      return -1;
    }
    const fs::path info = dir_ / "pdfinfo.out";
    EXPECT_EQ(0, run({pdfinfo_, pdf.string()}, info, dir_ / "pdfinfo.err"));
    const std::string text = readFile(info);
    const std::size_t at = text.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
  }

  std::string chromium_, pdfinfo_;
  fs::path dir_;
  std::string catalogue_;
};

TEST_F(AtlasInBrowser, OneSectionPerEntryNamesAreTextNotesOnlyForTheGameMaster) {
  const std::string hostile = "<img src=x onerror=\"document.title='x'\"><b>Bold</b> & 'Rest'";
  const std::string notes = "Pirates at slot 2.\n<script>document.body.remove()</script>\n\tEnd.";
  catalogueRun({"add", "1765500179", "--name", hostile, "--note", notes, "--tag", "a"}, "add1");
  catalogueRun({"add", "506", "--name", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x9A\x80"},
               "add2");
  catalogueRun({"add", "-7"}, "add3");

  const fs::path players = catalogueRun({"list", "-f", "html"}, "players.html");
  const fs::path master = catalogueRun({"list", "-f", "html", "--notes"}, "master.html");
  for (const fs::path& page : {players, master}) {
    SCOPED_TRACE(page.filename().string());
    const bool withNotes = page == master;
    const nlohmann::json look = seen(page);
    EXPECT_EQ(0, look["scripts"]) << "the page itself runs no script";
    ASSERT_EQ(3u, look["sections"].size());
    ASSERT_EQ(3u, look["rows"].size());
    const std::vector<std::string> keys = {"-7", "506", "1765500179"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i], look["sections"][i]["key"]);
      EXPECT_EQ("key-" + keys[i], look["sections"][i]["id"]);
      EXPECT_EQ(keys[i], look["rows"][i]["key"]);
      EXPECT_EQ("#key-" + keys[i], look["rows"][i]["href"]);
    }
    EXPECT_EQ(nullptr, look["sections"][0]["name"]) << "an entry without a name has none shown";
    EXPECT_EQ("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x9A\x80", look["sections"][1]["name"]);
    EXPECT_EQ(hostile, look["sections"][2]["name"]);
    EXPECT_EQ(0, look["sections"][2]["nameElements"]);
    EXPECT_EQ(hostile, look["rows"][2]["name"]);
    if (withNotes) {
      EXPECT_EQ(notes, look["sections"][2]["notes"]);
    } else {
      for (const nlohmann::json& s : look["sections"]) EXPECT_EQ(nullptr, s["notes"]);
      EXPECT_EQ(std::string::npos, readFile(page).find("Pirates")) << "the notes are secret";
    }
  }
  // The index on a page, then each system on a page of its own.
  EXPECT_EQ(4, printedPages(players));
}

}  // namespace
