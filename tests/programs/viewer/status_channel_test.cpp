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

}  // namespace
}  // namespace orvane
