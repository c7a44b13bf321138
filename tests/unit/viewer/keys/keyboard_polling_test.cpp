// The tick's keyboard polling: modifiers and lock keys from the system on the NT families, and the
// right-modifier tap that asks for sound.

#include <gtest/gtest.h>

#include "platform/fake/fake_key_state.h"
#include "viewer/keys/key_command_table.h"
#include "viewer/keys/keyboard_polling.h"

namespace ovra::viewer::keys {
namespace {

using namespace platform;

TEST(KeyboardPolling, ModifiersFollowEitherSideOnNtOnly) {
  const struct { uint8_t vk; uint8_t bit; } cases[] = {
      {kVkLeftShift, kShift}, {kVkRightShift, kShift}, {kVkLeftControl, kCtrl},
      {kVkRightControl, kCtrl}, {kVkLeftMenu, kAlt}, {kVkRightMenu, kAlt},
  };
  for (const auto& c : cases) {
    FakeKeyState keyboard;
    keyboard.pressed = {c.vk};
    KeyboardState keys;
    screen::RedrawFlags redraw = 0;
    pollKeyboard(keys, OsFamily::Nt5, keyboard, redraw);
    EXPECT_EQ(keys.modifiers, c.bit) << int(c.vk);
    EXPECT_EQ(redraw, screen::kRedrawTopLines);
    redraw = 0;
    pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
    EXPECT_EQ(redraw, 0) << "unchanged state marks nothing";

    KeyboardState old;
    pollKeyboard(old, OsFamily::Win9x, keyboard, redraw);
    EXPECT_EQ(old.modifiers, 0);
  }
  // A modifier lost while another window had the focus is repaired.
  FakeKeyState keyboard;
  KeyboardState keys;
  keys.modifiers = kShift | kCtrl;
  screen::RedrawFlags redraw = 0;
  pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
  EXPECT_EQ(keys.modifiers, 0);
}

TEST(KeyboardPolling, LockKeysFormTheLockByte) {
  FakeKeyState keyboard;
  keyboard.on = {kVkCapital, kVkScroll};
  KeyboardState keys;
  screen::RedrawFlags redraw = 0;
  pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
  EXPECT_EQ(keys.locks, kCapsLock | kScrollLock);
  EXPECT_EQ(redraw, screen::kRedrawTopLines);
  keyboard.on = {kVkNumLock};
  pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
  EXPECT_EQ(keys.locks, kNumLock);
}

// Ticks the right modifier is held before its release, and whether sound is asked for.
TEST(KeyboardPolling, ARightModifierTapWithinTenTicksAsksForSoundOnce) {
  const struct { uint8_t vk; int heldTicks; bool sound; } cases[] = {
      {kVkRightControl, 1, true}, {kVkRightShift, 9, true}, {kVkRightControl, 10, false},
      {kVkRightShift, 30, false}, {kVkLeftControl, 1, false},
  };
  for (const auto& c : cases) {
    FakeKeyState keyboard;
    KeyboardState keys;
    screen::RedrawFlags redraw = 0;
    keyboard.pressed = {c.vk};
    for (int i = 0; i < c.heldTicks; ++i) pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
    keyboard.pressed.clear();
    pollKeyboard(keys, OsFamily::NtOther, keyboard, redraw);
    EXPECT_EQ(keys.soundRequest, c.sound) << int(c.vk) << " held " << c.heldTicks;
  }
}

}  // namespace
}  // namespace ovra::viewer::keys
