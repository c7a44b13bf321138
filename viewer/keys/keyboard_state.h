#pragma once
// The keyboard's state record: modifiers and lock keys, the last command code for the top line,
// the modes the keys switch, the right-modifier tap and the key trace.

#include <cstdint>
#include <string>

#include "viewer/keys/key_trace.h"

namespace ovra::viewer::keys {

// Lock byte bits (toggle states).
constexpr uint8_t kCapsLock = 0x01;
constexpr uint8_t kNumLock = 0x02;
constexpr uint8_t kScrollLock = 0x04;

constexpr int kTapWindowTicks = 10;

struct KeyboardState {
  uint8_t modifiers = 0;  // ModifierState: kShift, kCtrl, kAlt
  uint8_t locks = 0;      // kCapsLock, kNumLock, kScrollLock
  uint8_t lastCode = 0;   // the last command code and its class, for the top line
  uint8_t lastClass = 0;
  bool moveResizeMode = false;
  bool priorityNormal = false;  // below normal unless /pu or Sh/Ctrl-5
  // A quick tap of right Shift or right Ctrl asks for the selected sound file to be played; the
  // sound step consumes the request.
  int tapWindow = 0;            // ticks left
  bool rightModifierDown = false;
  bool soundRequest = false;
  KeyTrace trace;
};

// The prefix of the last-key field for a command class.
char lastKeyPrefix(uint8_t commandClass);
// The top line's last-key field: the class's prefix (space, '^' Ctrl, '~' Alt, ''' or '"' for a
// code from ZTree) and the code as two upper-case hex digits.
std::string lastKeyField(uint8_t commandClass, uint8_t code);

}  // namespace ovra::viewer::keys
