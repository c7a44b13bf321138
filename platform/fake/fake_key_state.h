#pragma once
// A keyboard whose keys a test presses, releases and toggles.

#include <set>

#include "platform/key_state.h"

namespace ovra::platform {

class FakeKeyState final : public KeyState {
 public:
  bool down(uint8_t virtualKey) override { return pressed.count(virtualKey) != 0; }
  bool toggled(uint8_t virtualKey) override { return on.count(virtualKey) != 0; }

  std::set<uint8_t> pressed;
  std::set<uint8_t> on;
};

}  // namespace ovra::platform
