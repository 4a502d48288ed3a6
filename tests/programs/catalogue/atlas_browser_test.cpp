// The atlas of orvane-catalogue in a real browser: headless Chromium lays it out and dumps its DOM
// after a small script, added to a copy of the page, has written what a reader sees (each
// section's key, the text of its name, its notes) into one element; printed to PDF, poppler's
// pdfinfo counts its pages. Skipped, with a message, where chromium or pdfinfo is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_browser.h"
#include "temp_dir.h"

namespace {

using orvane::test_support::TempDir;

namespace fs = std::filesystem;
using orvane::test_support::HeadlessBrowser;
using orvane::test_support::readFile;
using orvane::test_support::runToFiles;
using orvane::test_support::writeFile;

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
    catalogue_ = (dir_ / "campaign.sqlite3").string();
    browser_.emplace(dir_);
    if (!browser_->found()) GTEST_SKIP() << HeadlessBrowser::kMissing;
  }
  fs::path catalogueRun(std::vector<std::string> args, const std::string& name) {
    args.insert(args.begin(), ORVANE_CATALOGUE_PATH);
    args.insert(args.end(), {"--catalogue", catalogue_});
    const fs::path out = dir_ / name;
    EXPECT_EQ(0, runToFiles(args, out, dir_ / (name + ".err"))) << readFile(dir_ / (name + ".err"));
    return out;
  }

  nlohmann::json seen(const fs::path& page) {
    const fs::path copy = dir_ / (page.stem().string() + "-look.html");
    writeFile(copy, readFile(page) + kLook);
    const std::string text = browser_->dom(copy);
    const std::size_t open = text.find("<pre id=\"seen\">");
    const std::size_t close = text.find("</pre>", open);
    if (open == std::string::npos || close == std::string::npos) {
      ADD_FAILURE() << "no result in the DOM";
      return {};
    }
    const std::size_t from = open + std::strlen("<pre id=\"seen\">");
    return nlohmann::json::parse(unescape(text.substr(from, close - from)));
  }

  int printedPages(const fs::path& page) { return browser_->printedPages(page); }

  std::optional<HeadlessBrowser> browser_;
  TempDir temp_{"orvane-atlas"};
  const fs::path dir_ = temp_.path();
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
