// The viewer's one channel for its user: every line on stderr under the program's name, a told
// one also along the bottom of the window until its time is up, even across the clock's wrap.
#include "app/status_channel.h"

#include <gtest/gtest.h>

#include "capture.h"

namespace orvane {
namespace {

unsigned fakeNow = 0;
unsigned fakeClock() { return fakeNow; }

TEST(StatusChannel, SaysOnStderrAndTellsInTheWindowTooUntilItsTimeIsUp) {
  for (const unsigned start : {0u, 0xFFFFFFFFu - 3000u}) {
    SCOPED_TRACE(start);
    fakeNow = start;
    int redraws = 0;
    const std::string written = test_support::capture([&](std::FILE* sink) {
      StatusChannel channel("orvane", fakeClock, sink);
      channel.onWindowLineChange([&] { ++redraws; });
      channel.say("copied key 42 to the clipboard");
      EXPECT_EQ("", channel.windowLine());
      EXPECT_EQ(-1, channel.msUntilExpiry());
      EXPECT_EQ(0, redraws);

      channel.tell("catalogued 42 without a name in /tmp/c.db");
      EXPECT_EQ("catalogued 42 without a name in /tmp/c.db", channel.windowLine());
      EXPECT_EQ(1, redraws);
      fakeNow += StatusChannel::kWindowLineMs - 1;
      channel.expire();
      EXPECT_EQ(1, channel.msUntilExpiry());
      EXPECT_EQ(1, redraws);
      // Told before the window opened: the whole time again from when it opens.
      channel.restartWindowLine();
      fakeNow += StatusChannel::kWindowLineMs - 1;
      channel.expire();
      EXPECT_NE("", channel.windowLine());
      fakeNow += 1;
      EXPECT_EQ(0, channel.msUntilExpiry());
      channel.expire();
      EXPECT_EQ("", channel.windowLine());
      EXPECT_EQ(2, redraws);
      // Nothing shown, nothing to restart.
      channel.restartWindowLine();
      EXPECT_EQ(-1, channel.msUntilExpiry());
    });
    EXPECT_EQ(
        "orvane: copied key 42 to the clipboard\n"
        "orvane: catalogued 42 without a name in /tmp/c.db\n",
        written);
  }
}

TEST(StatusChannel, ShowsInTheWindowOnlyAndWithdrawsOnlyItsOwnLine) {
  fakeNow = 100;
  int redraws = 0;
  const std::string written = test_support::capture([&](std::FILE* sink) {
    StatusChannel channel("orvane", fakeClock, sink);
    channel.onWindowLineChange([&] { ++redraws; });
    channel.show("searching forward: 0.1 M of 2,147 M keys");
    EXPECT_EQ("searching forward: 0.1 M of 2,147 M keys", channel.windowLine());
    EXPECT_EQ(1, redraws);
    // The same line again: it stays its whole time from now, and nothing is drawn anew.
    fakeNow += 5000;
    channel.show("searching forward: 0.1 M of 2,147 M keys");
    EXPECT_EQ(1, redraws);
    EXPECT_EQ(static_cast<int>(StatusChannel::kWindowLineMs), channel.msUntilExpiry());

    // A told line replaced it: withdrawing the old one leaves the told one.
    channel.tell("stopped searching: another system is shown");
    channel.withdraw("searching forward: 0.1 M of 2,147 M keys");
    EXPECT_EQ("stopped searching: another system is shown", channel.windowLine());
    EXPECT_EQ(2, redraws);
    channel.withdraw("stopped searching: another system is shown");
    EXPECT_EQ("", channel.windowLine());
    EXPECT_EQ(3, redraws);
    channel.withdraw("");
    EXPECT_EQ(3, redraws);
  });
  EXPECT_EQ("orvane: stopped searching: another system is shown\n", written)
      << "a shown line reached stderr";
}

}  // namespace
}  // namespace orvane
