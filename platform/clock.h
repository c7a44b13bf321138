#pragma once
// The system's millisecond tick count, and waiting. Every counter of the programs' logic counts
// timer ticks; this clock serves the few places that measure real time (the watchdog's elapsed
// time, the pause before the viewer exits).

#include <cstdint>

namespace ovra::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the system started, wrapping at 2^32 like GetTickCount.
  virtual uint32_t tickCount() = 0;
  virtual void sleep(uint32_t milliseconds) = 0;
};

}  // namespace ovra::platform
