#pragma once
// The keyboard as the system sees it (GetKeyState): whether a key is down and whether a lock key
// is toggled on. Read every tick to repair modifier state lost while another window had the focus.

#include <cstdint>

#include "platform/virtual_keys.h"

namespace ovra::platform {

class KeyState {
 public:
  virtual ~KeyState() = default;
  virtual bool down(uint8_t virtualKey) = 0;
  virtual bool toggled(uint8_t virtualKey) = 0;
};

// The keyboard of a program without one: no key is ever down or toggled.
class NoKeyState final : public KeyState {
 public:
  bool down(uint8_t) override { return false; }
  bool toggled(uint8_t) override { return false; }
};

}  // namespace ovra::platform
