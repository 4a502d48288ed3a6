// Lists of keys one a line, as --keys reads them, and text from outside quoted in a message.
#include "orvane/cli/key_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "orvane/cli/printable.h"

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(Printable, TextFromOutsideIsShownOnOneSafeLine) {
  EXPECT_EQ("hello", printableExcerpt("  hello\n"));
  // Escape sequences, line breaks and NULs must not reach the terminal, nor cut the message.
  EXPECT_EQ("a?[31mb?c", printableExcerpt("a\x1b[31mb\nc"));
  EXPECT_EQ("a?b", printableExcerpt("a\0b"s));
  EXPECT_EQ("??", printableExcerpt("\xc3\xa9"));
  EXPECT_EQ("abc...", printableExcerpt("abcdef", 3));
  EXPECT_EQ("abc", printableExcerpt("abc", 3));
  EXPECT_EQ(std::string(40, 'x') + "...", printableExcerpt(std::string(1000, 'x')));
}

struct Read {
  bool ok = false;
  std::vector<int32_t> keys;
  std::string error;
};

Read readText(const std::string& text) {
  std::istringstream in(text);
  Read read;
  read.ok = readKeyLines(in, read.keys, read.error);
  // A program that reads the input itself may hand it over a byte at a time (a pipe's writer
  // being slow): the parser must read it the same, marks and wide text included.
  KeyLineParser parser;
  Read bytes;
  bytes.ok = true;
  for (std::size_t i = 0; bytes.ok && i < text.size(); ++i) {
    bytes.ok = parser.take(std::string_view(text).substr(i, 1), bytes.keys, bytes.error);
  }
  bytes.ok = bytes.ok && parser.finish(bytes.keys, bytes.error);
  EXPECT_EQ(read.ok, bytes.ok);
  EXPECT_EQ(read.error, bytes.error);
  if (read.ok) {
    EXPECT_EQ(read.keys, bytes.keys);
  }
  return read;
}

TEST(KeyLines, EachLinesFirstFieldBlankLinesSkipped) {
  struct Case {
    std::vector<int32_t> expected;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{}, "\n \n\t\n"},
      {{1, -2, 3}, "1\n-2\n+3"},
      // orvane-roll --find lines, CRLF lines, and fields after the key.
      {{1765500134, 1765500179},
       "1765500134  class M, type 5, Bright red, 6 slots; worlds: #1 Rock Planet\n"
       "1765500179  class G, type 3, Yellow, 11 slots\n"},
      {{5, 6, 7}, "5\r\n\r\n  6 x\r\n\t7\ty\n"},
      // A bare CR is a blank: what follows it on the line is text after the key.
      {{5, 8}, "5\r6\r7\n8"},
      {{2147483647, -2147483648, 0, 5, 5}, "2147483647\n-2147483648\n-0\n0005\n5\n"},
      // A UTF-8 byte-order mark before the first key, as some editors write.
      {{12, 13},
       "\xEF\xBB\xBF"
       "12\n13\n"},
      // Leading zeros up to the longest field read, and text after a key of any length.
      {{7}, std::string(kLongestKeyField - 1, '0') + "7"},
      {{9, 10}, "9 " + std::string(3 << 20, 'x') + "\n10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printableExcerpt(c.text));
    const Read read = readText(c.text);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(c.expected, read.keys);
  }
}

TEST(KeyLines, ABadLineIsNamedByItsNumberAndQuotedShortAndSafe) {
  struct Case {
    std::string expected;  // the message up to "is not a key"
    std::string text;
  };
  const std::string forty(40, '1');
  const Case cases[] = {
      {"line 1: 'x'", "x\n2\n"},
      {"line 4: '2147483648'", "1\n\n2\n2147483648\n"},
      {"line 2: 'key,class'", "1\nkey,class\n"},
      {"line 1: '1765500000,B,5'", "1765500000,B,5\n"},
      {"line 3: '12a'", "1\n2\n12a 3\n"},
      // A NUL, an escape sequence, UTF-8: each byte a '?', so nothing reaches the terminal raw
      // and the message is not cut at the NUL.
      {"line 2: '1?'", "1\n1\0 2\n"s},
      {"line 1: '?[2J?]0;owned?'", "\x1b[2J\x1b]0;owned\x07\n"},
      {"line 1: 'caf?"
       "?'",
       "caf\xc3\xa9\n"},
      // The counting goes on past the mark.
      {"line 2: 'y'",
       "\xEF\xBB\xBF"
       "1\ny\n"},
      // A field longer than any key is quoted in part.
      {"line 2: '" + forty + "...'", "5\n" + std::string(1000, '1') + "\n"},
      {"line 1: '" + std::string(40, '0') + "...'", std::string(kLongestKeyField + 1, '0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printableExcerpt(c.text));
    const Read read = readText(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(c.expected + " is not a key; a key is a whole number from -2147483648 to 2147483647",
              read.error);
  }
}

TEST(KeyLines, WideTextIsNamed) {
  struct Case {
    const char* encoding;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-16",
       "\xFF\xFE"
       "5\0\n\0"s},
      {"UTF-16",
       "\xFE\xFF\0"
       "5\0\n"s},
      {"UTF-16", "5\0\n\0"s},
      {"UTF-16",
       "\0"
       "5\0\n"s},
      {"UTF-32",
       "\xFF\xFE\0\0"
       "5\0\0\0"s},
      {"UTF-32",
       "\0\0\xFE\xFF\0\0\0"
       "5"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printableExcerpt(c.text));
    const Read read = readText(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ("the text is "s + c.encoding + "; keys are read from ASCII or UTF-8 text",
              read.error);
  }
}

// A stream of one very long line that counts what is taken from it: the reader gives up on a
// field that cannot be a key without reading the line to its end.
class EndlessLine : public std::streambuf {
 public:
  EndlessLine(char fill, std::size_t size) : fill_(fill), left_(size) {}
  std::size_t given = 0;

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    const std::size_t n = std::min(left_, sizeof block_);
    std::fill(block_, block_ + n, fill_);
    left_ -= n;
    given += n;
    setg(block_, block_, block_ + n);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  char fill_;
  std::size_t left_;
  char block_[4096];
};

TEST(KeyLines, ALongBadLineIsRefusedEarly) {
  for (const char fill : {'x', '7', '0'}) {
    SCOPED_TRACE(fill);
    EndlessLine line(fill, std::size_t{100} << 20);
    std::istream in(&line);
    std::vector<int32_t> keys;
    std::string error;
    EXPECT_FALSE(readKeyLines(in, keys, error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_LT(line.given, std::size_t{1} << 20) << "bytes read of a 100 MB line";
  }
}

}  // namespace
}  // namespace orvane
