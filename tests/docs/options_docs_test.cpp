// Every option a program's --help lists is in its manual page and in the README's table for the
// program, with the same range and default: the three are read by different people, and only
// --help is made from the options themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using orvane::test_support::readFile;

struct Program {
  const char* name;
  const char* path;
  const char* manPage;
};

const Program kPrograms[] = {
    {"orvane-roll", ORVANE_ROLL_PATH, ORVANE_SOURCE_DIR "/doc/man/orvane-roll.6.in"},
    {"orvane-catalogue", ORVANE_CATALOGUE_PATH, ORVANE_SOURCE_DIR "/doc/man/orvane-catalogue.6.in"},
#ifdef ORVANE_VIEWER_PATH
    {"orvane", ORVANE_VIEWER_PATH, ORVANE_SOURCE_DIR "/doc/man/orvane.6.in"},
    {"orvane-render", ORVANE_RENDER_PATH, ORVANE_SOURCE_DIR "/doc/man/orvane-render.6.in"},
#endif
};

// One option as --help shows it.
struct HelpEntry {
  std::string longName;  // "--jobs"
  std::string value;     // "N"; empty for a flag
  std::string range;
  std::string byDefault;
};

std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string helpOf(const Program& p) {
  const orvane::test_support::TempDir dir("orvane-help");
  const std::string out = dir.path() + "/help.txt";
  orvane::test_support::runToFiles({p.path, "--help"}, out, "/dev/null");
  return readFile(out);
}

// The entries of --help: a line "  -x, --name VALUE   what it does" and the lines indented
// under it; the entry ends with "(RANGE; default: DEFAULT)" when it has either.
std::vector<HelpEntry> helpEntries(const std::string& help) {
  std::vector<std::string> blocks;
  std::istringstream in(help);
  std::string line;
  bool inEntry = false;
  while (std::getline(in, line)) {
    if (line.rfind("  -", 0) == 0) {
      blocks.push_back(line);
      inEntry = true;
    } else if (inEntry && line.rfind("                      ", 0) == 0) {
      blocks.back() += " " + line;
    } else {
      inEntry = false;
    }
  }
  std::vector<HelpEntry> entries;
  const std::regex head(R"(^\s*(?:-\w, )?(--[a-z0-9-]+)(?: (\S+))?(?:\s{2,}|$)(.*)$)");
  for (const std::string& block : blocks) {
    std::smatch m;
    if (!std::regex_match(block, m, head)) {
      ADD_FAILURE() << "cannot read the --help entry: " << block;
      continue;
    }
    HelpEntry e;
    e.longName = m[1];
    e.value = m[2];
    const std::string description = collapsed(m[3]);
    if (!description.empty() && description.back() == ')') {
      const std::string tail = description.substr(description.rfind('(') + 1);
      const std::string inside = tail.substr(0, tail.size() - 1);
      const std::size_t at = inside.find("default: ");
      if (at == std::string::npos) {
        e.range = inside;
      } else {
        e.range = at == 0 ? "" : inside.substr(0, at - 2);  // less the "; "
        e.byDefault = inside.substr(at + 9);
      }
    }
    entries.push_back(e);
  }
  return entries;
}

// "(1 to 1024; default: every core)" as --help shows it, or "" for neither.
std::string tailOf(const HelpEntry& e) {
  if (e.range.empty() && e.byDefault.empty()) return "";
  std::string tail = "(" + e.range;
  if (!e.range.empty() && !e.byDefault.empty()) tail += "; ";
  if (!e.byDefault.empty()) tail += "default: " + e.byDefault;
  return tail + ")";
}

// A manual page's text as a reader sees it, roughly: no font escapes, "\-" as "-", each
// request's name dropped and its quotes taken away.
std::string manText(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text[0] == '.') {
    const std::size_t space = text.find(' ');
    text = space == std::string::npos ? "" : text.substr(space + 1);
    std::string unquoted;
    for (char c : text) {
      if (c != '"') unquoted += c;
    }
    text = unquoted;
  }
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\\(mu)"), "x");
  return text;
}

// Each option paragraph of a manual page (a .TP's tag line and the lines under it, to the next
// paragraph), by the long option names of its tag line.
std::map<std::string, std::string> manParagraphs(const std::string& page) {
  std::map<std::string, std::string> paragraphs;
  std::istringstream in(page);
  std::string line;
  std::vector<std::string> names;
  std::string body;
  bool tagNext = false;
  const auto close = [&] {
    for (const std::string& name : names) paragraphs[name] = collapsed(body);
    names.clear();
    body.clear();
  };
  while (std::getline(in, line)) {
    const bool request = line.rfind(".TP", 0) == 0 || line.rfind(".PP", 0) == 0 ||
                         line.rfind(".SH", 0) == 0 || line.rfind(".SS", 0) == 0;
    if (request) {
      close();
      tagNext = line.rfind(".TP", 0) == 0;
      continue;
    }
    const std::string text = manText(line);
    if (tagNext) {
      const std::regex option(R"(--[a-z0-9][a-z0-9-]*)");
      for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i) {
        names.push_back(i->str());
      }
      tagNext = false;
    }
    body += " " + text;
  }
  close();
  return paragraphs;
}

struct ReadmeRow {
  std::string valueAndRange;
  std::string byDefault;
};

// The README's table for `program`: under "### `PROGRAM`" in "## Options of each program",
// rows "| `-x`, `--name` | `VALUE`: RANGE | DEFAULT | meaning |", by long name.
std::map<std::string, ReadmeRow> readmeTable(const std::string& readme,
                                             const std::string& program) {
  std::map<std::string, ReadmeRow> rows;
  std::istringstream in(readme);
  std::string line;
  bool inSection = false, inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Options of each program";
    if (!inSection) continue;
    if (line.rfind("### ", 0) == 0) inTable = line == "### `" + program + "`";
    if (!inTable || line.rfind("| `-", 0) != 0) continue;
    std::vector<std::string> cells;
    // "\|" is a bar inside a cell ("`0\|1\|2`").
    std::istringstream row(std::regex_replace(line.substr(1), std::regex(R"(\\\|)"), "\x01"));
    std::string cell;
    while (std::getline(row, cell, '|')) {
      cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
      std::replace(cell.begin(), cell.end(), '\x01', '|');
      cells.push_back(collapsed(cell));
    }
    if (cells.size() < 4) {
      ADD_FAILURE() << "a row of the README's " << program << " table has no four cells: " << line;
      continue;
    }
    const std::regex option(R"(--[a-z0-9][a-z0-9-]*)");
    std::smatch m;
    if (std::regex_search(cells[0], m, option)) rows[m.str()] = {cells[1], cells[2]};
  }
  return rows;
}

TEST(OptionDocs, EveryOptionInHelpIsInTheManualPageAndTheReadmeAlike) {
  const std::string readme = readFile(ORVANE_SOURCE_DIR "/README.md");
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::vector<HelpEntry> entries = helpEntries(helpOf(p));
    ASSERT_GT(entries.size(), 3u) << p.name << " --help lists no options";
    const std::map<std::string, std::string> man = manParagraphs(readFile(p.manPage));
    const std::map<std::string, ReadmeRow> table = readmeTable(readme, p.name);
    EXPECT_FALSE(table.empty()) << "README.md has no table under ### `" << p.name
                                << "` in ## Options of each program";
    for (const HelpEntry& e : entries) {
      SCOPED_TRACE(e.longName);
      const auto paragraph = man.find(e.longName);
      if (paragraph == man.end()) {
        ADD_FAILURE() << p.manPage << " has no .TP paragraph for " << e.longName;
      } else if (!tailOf(e).empty()) {
        EXPECT_NE(std::string::npos, paragraph->second.find(tailOf(e)))
            << p.manPage << ": the paragraph of " << e.longName << " does not say " << tailOf(e)
            << " as --help does:\n"
            << paragraph->second;
      }
      const auto row = table.find(e.longName);
      if (row == table.end()) {
        ADD_FAILURE() << "the README's " << p.name << " table has no row for " << e.longName;
        continue;
      }
      const std::string valueAndRange =
          e.value + (e.range.empty() ? "" : (e.value.empty() ? "" : ": ") + e.range);
      EXPECT_EQ(valueAndRange, row->second.valueAndRange)
          << "the README's value / range for " << p.name << " " << e.longName;
      EXPECT_EQ(e.byDefault, row->second.byDefault)
          << "the README's default for " << p.name << " " << e.longName;
    }
    // Nothing documented that the program no longer takes.
    for (const auto& [name, row] : table) {
      bool inHelp = false;
      for (const HelpEntry& e : entries) inHelp = inHelp || e.longName == name;
      EXPECT_TRUE(inHelp) << "the README's " << p.name << " table lists " << name
                          << ", which --help does not";
    }
  }
}

}  // namespace
