// A person's own text on the pages, laid out by headless Chromium: a name that holds a
// right-to-left override (from a catalogue written before names refused it) or right-to-left
// letters must not turn the page's own words around it backwards, and a hex's cut name ends in
// its ellipsis on the side where the name was cut. A script added to a copy of each page measures
// where the browser drew each letter and writes what is out of order into the DOM.
// Skipped, with a message, where chromium is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "headless_browser.h"
#include "html_tags.h"
#include "orvane/generation/star.h"
#include "orvane/survey/html.h"
#include "orvane/survey/sector.h"
#include "temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::HeadlessBrowser;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// For each name and tag: the page's own words on its line read left to right,
// letter by letter, those before it end left of it and those after it start right of it. For
// each line of a hex's label that ends a cut name: its first letter and its ellipsis, where they
// are drawn.
constexpr char kLook[] = R"(<script>
const seen = {bad: [], checked: 0, hexes: []};
const box = (node, from, to) => {
  const r = document.createRange();
  r.setStart(node, from);
  r.setEnd(node, to);
  return r.getBoundingClientRect();
};
const sameLine = (a, b) => Math.abs(a.top - b.top) < 2;
function inOrder(node) {
  const t = node.textContent;
  for (let i = 0; i + 1 < t.length; ++i) {
    if (!/[A-Za-z]/.test(t[i]) || !/[A-Za-z]/.test(t[i + 1])) continue;
    const a = box(node, i, i + 1), b = box(node, i + 1, i + 2);
    if (sameLine(a, b) && b.left < a.left) {
      seen.bad.push('backwards: ' + t);
      return;
    }
  }
}
for (const bdi of document.querySelectorAll('.name, .tag')) {
  if (bdi.closest('svg')) continue;
  const name = bdi.getClientRects();
  if (name.length === 0) continue;
  const first = name[0], last = name[name.length - 1];
  for (const n of bdi.parentElement.childNodes) {
    if (n.nodeType !== Node.TEXT_NODE || n.textContent.trim() === '') continue;
    ++seen.checked;
    inOrder(n);
    const t = n.textContent;
    if (bdi.compareDocumentPosition(n) & Node.DOCUMENT_POSITION_PRECEDING) {
      const end = box(n, t.length - 1, t.length);
      if (sameLine(end, first) && end.right > first.left + 0.5) seen.bad.push('into: ' + t);
    } else {
      const start = box(n, 0, 1);
      if (sameLine(start, last) && start.left < last.right - 0.5) seen.bad.push('after: ' + t);
    }
  }
}
for (const line of document.querySelectorAll('svg.sector text.name tspan')) {
  const t = line.textContent;
  const ellipsis = t.indexOf('\u2026');
  if (ellipsis < 0) continue;
  // The first character of the line after its opening isolate; a start position is a glyph's
  // leading edge.
  seen.hexes.push({first: line.getStartPositionOfChar(1).x,
                   ellipsis: line.getStartPositionOfChar(ellipsis).x});
}
const pre = document.createElement('pre');
pre.id = 'seen';
pre.textContent = JSON.stringify(seen);
document.body.appendChild(pre);
</script>
)";

const std::string kOverride = "\xE2\x80\xAE";  // U+202E
const std::string kEvil = kOverride + "evil RLO name";
// Arabic "star 42" and a long Arabic name, cut in its hex.
const std::string kArabic = "\xD9\x86\xD8\xAC\xD9\x85 42";
const std::string kLongArabic =
    "\xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9 \xD8\xA7\xD9\x84\xD9\x86\xD8\xAC\xD9\x88\xD9\x85 "
    "\xD8\xA7\xD9\x84\xD8\xA8\xD8\xB9\xD9\x8A\xD8\xAF\xD8\xA9";

class PageBidi : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.emplace(dir_);
    if (!browser_->found()) GTEST_SKIP() << HeadlessBrowser::kMissing;
  }

  nlohmann::json look(const std::string& name, const std::string& page) {
    const fs::path copy = dir_ / (name + ".html");
    writeFile(copy, page + kLook);
    const std::string seen = test_support::preText(browser_->dom(copy), "seen");
    if (seen.empty()) {
      ADD_FAILURE() << "no result in the DOM of " << name;
      return {};
    }
    return nlohmann::json::parse(seen);
  }

  TempDir temp_{"orvane-page-bidi"};
  const fs::path dir_ = temp_.path();
  std::optional<HeadlessBrowser> browser_;
};

SystemLabel labelled(const std::string& name, const std::string& notes = "") {
  SystemLabel label;
  label.name = name;
  label.tags = {"rim", "x.1"};
  if (!notes.empty()) label.notes = notes;
  return label;
}

TEST_F(PageBidi, RightToLeftNamesLeaveThePagesOwnWordsInOrder) {
  struct Page {
    const char* name;
    std::string html;
    int atLeast;  // pieces of the page's own text beside a name that must have been checked
  };
  std::vector<Page> pages;

  Star rich;
  rich.rollFresh(1765500179);
  SystemLabel evil = labelled(kEvil, kOverride + "notes that override\nsecond line");
  pages.push_back({"sheet", htmlSheet(rich, {rich.key}, &evil), 2});

  // A sector where some systems have a sheet and some do not: a name and notes on each.
  const Sector sector(0, {2, 6});
  HtmlSectorPage sectorPage(sector, Filter{});
  for (int32_t key = 0; key < 12; ++key) {
    Star star;
    star.rollFresh(key);
    const std::string name = key % 3 == 0 ? kEvil : key % 3 == 1 ? kArabic : kLongArabic;
    const SystemLabel label = labelled(name, kOverride + "notes of " + std::to_string(key));
    sectorPage.add(star, &label);
  }
  pages.push_back({"sector", sectorPage.page(), 24});

  HtmlFindPage find(KeyRange::fromCount(1765500179, 1), Filter{}, 10);
  find.add(1765500179, &evil);
  pages.push_back({"find", find.page(), 4});

  const SystemLabel arabic = labelled(kArabic);
  pages.push_back({"atlas",
                   atlasStart("/campaigns/" + kArabic + ".sqlite3", "rim", 2,
                              atlasIndexRow(rich, evil) + atlasIndexRow(rich, arabic)) +
                       atlasSection(rich, evil) + atlasSection(rich, arabic) + atlasEnd(),
                   4});

  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const nlohmann::json seen = look(page.name, page.html);
    EXPECT_EQ(nlohmann::json::array(), seen["bad"]);
    EXPECT_GE(seen["checked"].get<int>(), page.atLeast);
  }
}

// A cut name's ellipsis stands where the name was cut: on the right of its line in a
// left-to-right name, on the left in a right-to-left one.
TEST_F(PageBidi, AHexsEllipsisEndsTheNameOnItsOwnSide) {
  const Sector sector(0, {1, 2});
  HtmlSectorPage page(sector, Filter{});
  const SystemLabel latin = labelled("Haven of the Long Night Watch");
  const SystemLabel arabic = labelled(kLongArabic + " " + kLongArabic);
  for (int32_t key = 0; key < 2; ++key) {
    Star star;
    star.rollFresh(key);
    page.add(star, key == 0 ? &latin : &arabic);
  }
  const nlohmann::json hexes = look("hexes", page.page())["hexes"];
  ASSERT_EQ(2u, hexes.size());
  EXPECT_GT(hexes[0]["ellipsis"].get<double>(), hexes[0]["first"].get<double>()) << "Latin";
  EXPECT_LT(hexes[1]["ellipsis"].get<double>(), hexes[1]["first"].get<double>()) << "Arabic";
}

}  // namespace
}  // namespace orvane
