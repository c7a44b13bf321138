/*
 * Declares the KeyState that answers from the calling thread's keyboard state.
 */
#pragma once

#include "platform/key_state.h"

namespace ovra::platform {

class Win32KeyState final : public KeyState {
 public:
  bool down(uint8_t virtualKey) override;
  bool toggled(uint8_t virtualKey) override;
};

}  // namespace ovra::platform
