// The name editor B opens: what typing, Backspace, Enter and Escape do to the name, and what the
// window is given to show.
#include "app/name_editor.h"
#include "orvane/catalogue/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// One step of a session: a key with the text it typed, or text on its own (Key::None).
struct Step {
  // Key::None marks text that arrived on its own and goes through type(); any other key goes
  // through press() together with the text it produced, as the loop in the test below does.
  Key key;
  // Empty for keys such as Backspace, Return and Escape that type nothing.
  std::string typed;
};

TEST(NameEditor, TypingAndBackspaceWorkOnWholeCharacters) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Step> steps;
    std::string expected;
  };
  // This is one character short of kMaxNameCharacters, so only the first of the two two-byte
  // characters typed next fits, and the later 'z' is dropped. The kept character adds two bytes,
  // which shows the limit counts characters, not bytes.
  const std::string tooLong(kMaxNameCharacters - 1, 'x');
  const Case cases[] = {
      {"letters, a bound key's text among them", "", {{Key::None, "Kep"}, {Key::L, "l"}, {Key::None, "er"}},
       "Kepler"},
      {"Backspace takes a whole two-byte character", "Caf\xC3\xA9", {{Key::Backspace, ""}}, "Caf"},
      {"and a four-byte one", "A\xF0\x9F\x9A\x80", {{Key::Backspace, ""}}, "A"},
      {"right-to-left text, one letter off", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
       {{Key::Backspace, ""}}, "\xD7\xA9\xD7\x9C\xD7\x95"},
      {"Backspace on nothing", "", {{Key::Backspace, ""}, {Key::None, "a"}}, "a"},
      {"control characters are not typed", "",
       {{Key::None, "a\tb\nc\x7F" "d\xC2\x85" "e"}}, "abcde"},
      {"nor characters that reorder or hide text; right-to-left letters and ZWJ are", "",
       {{Key::None, "a\xE2\x80\xAE" "b\xE2\x81\xA6" "c\xE2\x80\x8B" "\xD7\xA9"},
        {Key::None, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x9A\x80"}},
       "abc\xD7\xA9\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x9A\x80"},
      {"malformed UTF-8 is not typed", "",
       {{Key::None, "a\xC3"}, {Key::None, "\x80" "b"}, {Key::None, "\xED\xA0\x80" "c"}}, "abc"},
      {"at most 200 characters, counted as characters", tooLong,
       {{Key::None, "\xC3\xA9\xC3\xA9"}, {Key::None, "z"}}, tooLong + "\xC3\xA9"},
      {"keys without text do nothing", "x", {{Key::F1, ""}, {Key::Up, ""}, {Key::H, ""}}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameEditor editor;
    // These cases check only the name, so the key 7 given to open() is arbitrary.
    editor.open(7, c.start);
    for (const Step& step : c.steps) {
      // Bare text reaches the editor apart from any key press, so it goes to type(); keys go to
      // press() with their text.
      if (step.key == Key::None) {
        editor.type(step.typed);
      } else {
        editor.press(step.key, step.typed);
      }
    }
    EXPECT_EQ(c.expected, editor.name());
    // No step in these cases is Return or Escape, so the editor must still be open after every
    // session.
    EXPECT_TRUE(editor.isOpen());
  }
}

TEST(NameEditor, EnterSavesEscapeCancelsAndOutcomesSayWhatChanged) {
  using Outcome = NameEditor::Outcome;
  NameEditor editor;
  editor.open(-5, "Rest");
  // A key bound to a command, B here, still types its text into the name while the editor is open,
  // so the outcome is Changed.
  EXPECT_EQ(Outcome::Changed, editor.press(Key::B, "b"));
  EXPECT_EQ(Outcome::Changed, editor.press(Key::Backspace, ""));
  // A control character as the key's text changes nothing, so the outcome is Ignored rather than
  // Changed.
  EXPECT_EQ(Outcome::Ignored, editor.press(Key::Space, "\x01"));
  EXPECT_EQ(Outcome::Changed, editor.press(Key::Space, " "));
  // Trace: "Rest" plus "b" is "Restb", Backspace makes it "Rest", the control character is
  // ignored, and the space gives "Rest ". Return and Escape then only report Save and Cancel; the
  // name and key checked below are still this session's.
  EXPECT_EQ(Outcome::Save, editor.press(Key::Return, ""));
  EXPECT_EQ(Outcome::Cancel, editor.press(Key::Escape, ""));
  EXPECT_EQ("Rest ", editor.name());
  // key() gives back the value passed to open(), negative keys included.
  EXPECT_EQ(-5, editor.key());
  editor.close();
  EXPECT_FALSE(editor.isOpen());

  NameEditor empty;
  empty.open(1, "");
  // Backspace on an empty name and a lone newline both leave the name as it was; type() reports
  // that as false.
  EXPECT_EQ(Outcome::Ignored, empty.press(Key::Backspace, ""));
  EXPECT_FALSE(empty.type("\n"));
}

TEST(NameEditor, TheWindowShowsThePromptAndTheNameOnlyWhileOpen) {
  NameEditor editor;
  // An editor that was never opened, or has been closed, gives an empty WindowText.
  EXPECT_TRUE(editor.text().empty());
  editor.open(1765500179, "Kepler's Rest");
  const WindowText shown = editor.text();
  // The prompt writes the key in decimal and names the two keys that end editing; the message part
  // stays empty.
  EXPECT_EQ("Name of system 1765500179 (Enter saves, Escape cancels):", shown.prompt);
  EXPECT_EQ("Kepler's Rest", shown.field);
  EXPECT_TRUE(shown.message.empty());
  editor.close();
  EXPECT_TRUE(editor.text().empty());
}

}  // namespace
}  // namespace orvane
