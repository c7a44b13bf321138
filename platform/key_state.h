#pragma once
// The keyboard as the system sees it (GetKeyState): whether a key is down and whether a lock key
// is toggled on. Read every tick to repair modifier state lost while another window had the focus.

#include <cstdint>

namespace ovra::platform {

// Virtual keys of the left and right modifiers and of the lock keys.
constexpr uint8_t kVkLeftShift = 0xA0;
constexpr uint8_t kVkRightShift = 0xA1;
constexpr uint8_t kVkLeftControl = 0xA2;
constexpr uint8_t kVkRightControl = 0xA3;
constexpr uint8_t kVkLeftMenu = 0xA4;
constexpr uint8_t kVkRightMenu = 0xA5;
constexpr uint8_t kVkCapital = 0x14;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScroll = 0x91;

class KeyState {
 public:
  virtual ~KeyState() = default;
  virtual bool down(uint8_t virtualKey) = 0;
  virtual bool toggled(uint8_t virtualKey) = 0;
};

}  // namespace ovra::platform
