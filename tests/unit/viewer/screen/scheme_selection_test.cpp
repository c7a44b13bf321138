#include "viewer/screen/scheme_selection.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;
using testing::pixelAt;

TEST(CycleScheme, StepsThroughTheFourSchemesAndBack) {
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_TRUE(s);
  for (ColorScheme& scheme : s->colors.schemes) applyFrameShade(scheme);
  s->colors.current = 2;
  const int expected[] = {3, 0, 1, 2};
  for (int next : expected) {
    s->redrawFlags = 0;
    EXPECT_EQ(CycleScheme(*s), next);
    EXPECT_EQ(s->colors.current, next);
    // the background shows the new scheme at once: the bottom margin is its frame shade
    EXPECT_EQ(pixelAt(*s, 0, s->geometry.height - 1),
              s->colors.schemes[size_t(next)][kFrameEntry].background);
    EXPECT_EQ(s->redrawFlags, kRedrawEverything);
  }
}

TEST(SelectScheme, PicksOneDirectlyAndIgnoresUnknownIndexes) {
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_TRUE(s);
  EXPECT_EQ(SelectScheme(*s, 3), 3);
  EXPECT_EQ(pixelAt(*s, 0, s->geometry.height - 1), s->colors.schemes[3][kFrameEntry].background);
  EXPECT_EQ(SelectScheme(*s, 4), 3);
  EXPECT_EQ(SelectScheme(*s, -1), 3);
  EXPECT_EQ(s->colors.current, 3);

  auto notLaidOut = std::make_unique<Screen>();  // before the first layout only the choice is made
  EXPECT_EQ(CycleScheme(*notLaidOut), 1);
}

}  // namespace
}  // namespace ovra::viewer::screen
