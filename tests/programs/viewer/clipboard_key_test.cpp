// Keys read from clipboard text: what counts as a key, and how bad text is shown back.
#include "app/clipboard_key.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(ClipboardKey, ReadsADecimalKeyWithBlanksAround) {
  struct Case {
    int32_t expected;
    std::string text;
  };
  const Case cases[] = {
      {1765500179, "1765500179"},
      {42, "  42\n"},
      {-7, "\t-7\r\n"},
      {5, "+5"},
      {2147483647, " 2147483647 "},
      {-2147483647 - 1, "-2147483648"},
      {0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t key = 99;
    ASSERT_TRUE(keyFromClipboardText(c.text, key));
    EXPECT_EQ(c.expected, key);
  }
}

TEST(ClipboardKey, RefusesAnythingElseAndLeavesTheKeyAlone) {
  const std::string bad[] = {
      "",
      "   \n",
      "hello",
      "12 34",  // two numbers
      "12a",    // trailing letters
      "0x1F",   // not decimal
      "1.5",
      "key = 12",     // the report's line, not the key
      "2147483648",   // one above 32 bits
      "-2147483649",  // one below
      "99999999999999999999",
      std::string{'1', '2', '\0', '3'},  // a NUL inside
      "-",
      "+",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    int32_t key = 99;
    EXPECT_FALSE(keyFromClipboardText(text, key));
    EXPECT_EQ(99, key);
  }
}

}  // namespace
}  // namespace orvane
