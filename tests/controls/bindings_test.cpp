// The key table as the user reads it: the README's key table names every binding and nothing
// else, and the overlay's lines cover every row.
#include "orvane/controls/bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "files.h"

namespace orvane {
namespace {

// The names in the first column of the README's "| key | does |" table: "Up / Down, Left /
// Right" gives four, "drag (left button)" gives "drag".
std::set<std::string> readmeKeyNames() {
  std::istringstream in(test_support::readFile(ORVANE_README));
  std::string line;
  while (std::getline(in, line) && line != "| key | does |") {
  }
  std::getline(in, line);  // |---|---|
  std::set<std::string> names;
  while (std::getline(in, line) && line.rfind("| ", 0) == 0) {
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    const std::size_t note = cell.find(" (");
    if (note != std::string::npos) cell.erase(note);
    std::size_t start = 0;
    while (start <= cell.size()) {
      std::size_t end = cell.find_first_of("/,", start);
      if (end == std::string::npos) end = cell.size();
      std::string name = cell.substr(start, end - start);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty()) names.insert(name);
      start = end + 1;
    }
  }
  return names;
}

TEST(KeyBindings, TheReadmeListsEveryBindingAndNoOther) {
  const std::set<std::string> documented = readmeKeyNames();
  ASSERT_FALSE(documented.empty()) << "no key table found in " << ORVANE_README;
  std::set<std::string> bound;
  for (const KeyBinding& row : kKeyBindings) {
    bound.insert(row.name);
    EXPECT_EQ(1u, documented.count(row.name)) << row.name << " is not in the README's key table";
  }
  for (const std::string& name : documented) {
    EXPECT_EQ(1u, bound.count(name)) << "the README lists " << name << ", which nothing binds";
  }
}

TEST(KeyBindings, RowsAreWholeAndEveryKeyIsReported) {
  ASSERT_NE(nullptr, kKeyBindings[0].helpInput) << "the first row needs its own help line";
  for (const KeyBinding& row : kKeyBindings) {
    SCOPED_TRACE(row.name);
    // Rows the pass applies have an action; the loop's and the mouse's have none.
    const bool inPass = row.kind != KeyKind::Loop && row.kind != KeyKind::Mouse;
    EXPECT_EQ(inPass, row.action != nullptr);
    EXPECT_EQ(row.helpInput == nullptr, row.helpDoes == nullptr);
    EXPECT_EQ(row.kind != KeyKind::Mouse, isBound(row.key));
  }
  // The modifiers are reported only when a row needs them; unbound keys never.
  bool control = false;
  bool shift = false;
  for (const KeyBinding& row : kKeyBindings) {
    control = control || row.chord == Chord::Control;
    shift = shift || row.chord == Chord::Shift;
  }
  EXPECT_EQ(control, isBound(Key::Control));
  EXPECT_EQ(shift, isBound(Key::Shift));
  EXPECT_FALSE(isBound(Key::Q));
  EXPECT_FALSE(isBound(Key::F2));
  EXPECT_FALSE(isBound(Key::None));
}

}  // namespace
}  // namespace orvane
