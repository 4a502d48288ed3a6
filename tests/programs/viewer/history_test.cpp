// Going back: the kept systems are full copies, restored exactly and in order, at most
// kHistoryLimit of them.
#include "app/history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvane {
namespace {

// Everything a star prints about itself, and the trace of its next roll at `key`.
std::string report(const Star& star) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* sink = open_memstream(&text, &size);
  star.printReport(sink);
  std::fclose(sink);
  std::string out(text, size);
  std::free(text);
  return out;
}

std::string nextRoll(Star& star, int32_t key) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* sink = open_memstream(&text, &size);
  star.regenerate(key, sink);
  star.printReport(sink);
  std::fclose(sink);
  std::string out(text, size);
  std::free(text);
  return out;
}

// A generation keeps whatever it does not roll, so a restored system must carry every field:
// rolling on the restored copy must give exactly what rolling on the original gives.
TEST(History, ARestoredSystemRollsOnExactlyAsTheOriginal) {
  // Keys that leave fields behind: the rich system, then a phenomenon, then a bare star.
  const int32_t keys[] = {1765500179, 1765500030, 1765500000};
  Star original;
  Star shown;
  SystemHistory history;
  for (int32_t key : keys) {
    original.regenerate(key, nullptr);
    shown.regenerate(key, nullptr);
  }
  history.push(shown);
  shown.regenerate(12345, nullptr);  // Enter
  ASSERT_NE(report(original), report(shown));

  ASSERT_TRUE(history.popInto(shown));  // Backspace
  EXPECT_EQ(report(original), report(shown));
  EXPECT_EQ(original.key, shown.key);
  EXPECT_EQ(original.planets.size(), shown.planets.size());
  for (int32_t next : {1765500179, 777, -5}) {
    SCOPED_TRACE(next);
    EXPECT_EQ(nextRoll(original, next), nextRoll(shown, next));
  }
}

TEST(History, GoesBackNewestFirstAndKeepsTheLastLimitOnes) {
  SystemHistory history;
  Star star;
  EXPECT_FALSE(history.popInto(star));
  star.regenerate(1, nullptr);
  const std::string untouched = report(star);
  EXPECT_FALSE(history.popInto(star));
  EXPECT_EQ(untouched, report(star)) << "nothing to go back to leaves the system alone";

  const int32_t pushed = static_cast<int32_t>(kHistoryLimit) + 10;
  for (int32_t key = 1; key <= pushed; ++key) {
    star.regenerate(key, nullptr);
    history.push(star);
  }
  EXPECT_EQ(kHistoryLimit, history.size());
  Star restored;
  for (int32_t key = pushed; key > pushed - static_cast<int32_t>(kHistoryLimit); --key) {
    ASSERT_TRUE(history.popInto(restored));
    ASSERT_EQ(key, restored.key);
  }
  EXPECT_FALSE(history.popInto(restored)) << "the oldest ten were dropped";
  EXPECT_EQ(pushed - static_cast<int32_t>(kHistoryLimit) + 1, restored.key);
}

}  // namespace
}  // namespace orvane
