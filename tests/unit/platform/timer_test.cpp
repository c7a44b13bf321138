// The timer handle: one owner stops a running timer exactly once, whichever way it goes.

#include <gtest/gtest.h>

#include <utility>

#include "platform/fake/fake_timers.h"

namespace ovra::platform {
namespace {

TEST(Timer, StopsOnceByItsLastOwner) {
  FakeTimers timers;
  {
    Timer first = Timer::start(timers, 13, 10);
    ASSERT_TRUE(first.running());
    Timer second = std::move(first);
    EXPECT_FALSE(first.running());
    EXPECT_EQ(timers.stops, 0);
    Timer third;
    third = std::move(second);
    EXPECT_EQ(timers.running.count(13), 1u);
  }
  EXPECT_EQ(timers.stops, 1);
  EXPECT_TRUE(timers.running.empty());
}

TEST(Timer, AStoppedOrRefusedTimerStopsNothingMore) {
  FakeTimers timers;
  Timer stopped = Timer::start(timers, 13, 10);
  stopped.stop();
  stopped.stop();
  EXPECT_EQ(timers.stops, 1);
  timers.refuse = true;
  Timer refused = Timer::start(timers, 14, 10);
  EXPECT_FALSE(refused.running());
  // Taking another running timer's place stops the one held before.
  timers.refuse = false;
  Timer held = Timer::start(timers, 15, 10);
  held = Timer::start(timers, 16, 10);
  EXPECT_EQ(timers.stops, 2);
  EXPECT_EQ(timers.running.count(16), 1u);
}

}  // namespace
}  // namespace ovra::platform
