/*
 * Does the keyboard's work for each tick. On the NT families the polled state replaces the
 * modifiers tracked from key messages, so one left over from a missed release is corrected at the
 * next tick; on Win9x polling stops after the countdown.
 */
#include "viewer/keys/keyboard_polling.h"

#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::keys {
namespace {

using namespace platform;

uint8_t heldModifiers(KeyState& k) {
  uint8_t held = 0;
  if (k.down(kVkLeftShift) || k.down(kVkRightShift)) held |= kShift;
  if (k.down(kVkLeftControl) || k.down(kVkRightControl)) held |= kCtrl;
  if (k.down(kVkLeftMenu) || k.down(kVkRightMenu)) held |= kAlt;
  return held;
}

uint8_t lockByte(KeyState& k) {
  return uint8_t((k.toggled(kVkCapital) ? kCapsLock : 0) | (k.toggled(kVkNumLock) ? kNumLock : 0) |
                 (k.toggled(kVkScroll) ? kScrollLock : 0));
}

void followRightModifiers(KeyboardState& keys, bool down) {
  // Only the change from up to down opens the window, so holding the key does not extend it. The
  // countdown runs earlier in the tick, so with 10 ticks a release seen up to nine ticks after the
  // press still counts.
  if (down && !keys.rightModifierDown) keys.tapWindow = kTapWindowTicks;
  if (!down && keys.rightModifierDown && keys.tapWindow > 0 && !keys.soundRequest) keys.soundRequest = true;
  keys.rightModifierDown = down;
}

}  // namespace

void pollKeyboard(KeyboardState& keys, OsFamily family, KeyState& keyState, screen::RedrawFlags& redraw) {
  if (keys.tapWindow > 0) --keys.tapWindow;
  if (family == OsFamily::Win9x) return;
  if (const uint8_t held = heldModifiers(keyState); held != keys.modifiers) {
    keys.modifiers = held;
    redraw |= screen::kRedrawTopLines;
  }
  // Both right keys share one flag: releasing one while the other is held is no release.
  followRightModifiers(keys, keyState.down(kVkRightShift) || keyState.down(kVkRightControl));
  if (const uint8_t locks = lockByte(keyState); locks != keys.locks) {
    keys.locks = locks;
    redraw |= screen::kRedrawTopLines;
  }
}

void stepKeyDisplay(KeyboardState& keys, screen::RedrawFlags& redraw) {
  if (stepKeyTraceTimeout(keys.trace)) redraw |= screen::kRedrawBottomLines;
}

}  // namespace ovra::viewer::keys
