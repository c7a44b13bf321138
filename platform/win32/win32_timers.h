#pragma once
// The timers of one window: SetTimer and KillTimer.

#include "platform/timer.h"

namespace ovra::platform {

class Win32Timers final : public Timers {
 public:
  // The window (an HWND) whose WM_TIMER messages these timers send; set once it exists.
  void* window = nullptr;

  bool start(uint32_t id, uint32_t milliseconds) override;
  void stop(uint32_t id) override;
};

}  // namespace ovra::platform
