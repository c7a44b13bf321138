// The key trace: its arming sequence, the ring of eight, the three-tick display timeout and text.

#include <gtest/gtest.h>

#include "viewer/keys/key_command_table.h"
#include "viewer/keys/keyboard_polling.h"

namespace ovra::viewer::keys {
namespace {

constexpr uint8_t kPadMinus = 0x6D;

// Shift and Alt held, numeric minus; its character; releases; then numeric minus with Alt alone.
void switchOn(KeyTrace& t) {
  recordKeyMessage(t, kKindSysKeyDown, kPadMinus, kShift | kAlt);
  recordKeyMessage(t, kKindSysChar, '-', kShift | kAlt);
  recordKeyMessage(t, kKindSysKeyUp, kPadMinus, kShift | kAlt);
  recordKeyMessage(t, kKindSysKeyUp, 0x10, kShift | kAlt);
  recordKeyMessage(t, kKindSysKeyDown, kPadMinus, kAlt);
}

TEST(KeyTrace, ShiftAltThenAltNumericMinusSwitchesItOnAndIsRecorded) {
  KeyTrace t;
  switchOn(t);
  EXPECT_EQ(t.state, KeyTrace::On);
  EXPECT_EQ(keyTraceText(t), std::string(" \x1F" "m6D "));
  EXPECT_EQ(t.displayTimeout, kKeyTraceTicks);
}

TEST(KeyTrace, WrongSequencesLeaveItOff) {
  const struct { const char* what; uint8_t secondKind, secondKey, secondModifiers; } cases[] = {
      {"another key while armed", kKindSysKeyDown, 0x41, kAlt},
      {"numeric minus with Shift and Alt again", kKindSysKeyDown, kPadMinus, kShift | kAlt},
      {"numeric minus as a plain key down", kKindKeyDown, kPadMinus, kAlt},
      {"another character", kKindSysChar, '+', kAlt},
  };
  for (const auto& c : cases) {
    KeyTrace t;
    recordKeyMessage(t, kKindSysKeyDown, kPadMinus, kShift | kAlt);
    EXPECT_EQ(t.state, KeyTrace::Armed) << c.what;
    recordKeyMessage(t, c.secondKind, c.secondKey, c.secondModifiers);
    recordKeyMessage(t, kKindSysKeyDown, kPadMinus, kAlt);
    EXPECT_EQ(t.state, KeyTrace::Off) << c.what;
    EXPECT_EQ(keyTraceText(t), "") << c.what;
  }
  KeyTrace ctrlToo;
  recordKeyMessage(ctrlToo, kKindSysKeyDown, kPadMinus, kShift | kCtrl | kAlt);
  EXPECT_EQ(ctrlToo.state, KeyTrace::Off);
}

TEST(KeyTrace, MessagesWithinThreeTicksShowTogetherAndALaterOneStartsAfresh) {
  KeyTrace t;
  switchOn(t);
  recordKeyMessage(t, kKindKeyDown, 0x10, kShift);  // modifier key downs and all key ups are ignored
  recordKeyMessage(t, kKindKeyUp, 0x41, kShift);
  recordKeyMessage(t, kKindKeyDown, 0x41, kShift);
  recordKeyMessage(t, kKindChar, 'A', kShift);
  EXPECT_EQ(keyTraceText(t), std::string(" \x1F" "m6D \x19" "A41 *A41 "));

  KeyboardState keys;
  keys.trace = t;
  screen::RedrawFlags redraw = 0;
  stepKeyDisplay(keys, redraw);
  stepKeyDisplay(keys, redraw);
  EXPECT_EQ(redraw, 0);
  stepKeyDisplay(keys, redraw);
  EXPECT_EQ(redraw, screen::kRedrawBottomLines);
  redraw = 0;
  stepKeyDisplay(keys, redraw);
  EXPECT_EQ(redraw, 0);
  EXPECT_EQ(keyTraceText(keys.trace).size(), 16u);  // still shown until the next message

  recordKeyMessage(keys.trace, kKindKeyDown, 0x42, 0);
  EXPECT_EQ(keyTraceText(keys.trace), std::string(" \x19" "B42 "));
}

TEST(KeyTrace, TheRingWrapsAfterEightEntries) {
  KeyTrace t;
  switchOn(t);
  for (uint8_t key = 0x41; key < 0x41 + 8; ++key) recordKeyMessage(t, kKindKeyDown, key, 0);
  // The ninth entry overwrote the first; all eight are shown from the ring's start.
  EXPECT_EQ(t.ring[0].key, 0x48);
  EXPECT_EQ(t.ring[1].key, 0x41);
  EXPECT_EQ(t.writePosition, 1);
  EXPECT_EQ(keyTraceText(t).size(), 1u + 8 * 5);
  EXPECT_EQ(keyTraceText(t).substr(0, 11), std::string(" \x19" "H48 \x19" "A41 "));
}

}  // namespace
}  // namespace ovra::viewer::keys
