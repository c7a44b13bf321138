#pragma once
// How long the watchdog lets the viewer stay busy before it kills it: both a number of its own
// 200 ms checks and the real time since the viewer's time stamp must be passed. Renaming the
// damaged file takes longer to decide on, and Windows 9x gets twice the time of the NT family.

#include <cstdint>

namespace ovra::watchdog {

struct BusyLimits {
  uint8_t checks;         // the busy counter must exceed this
  uint32_t milliseconds;  // the elapsed time must reach this
};

// From the heartbeat's rename mode (byte 3) and system family (byte 1).
BusyLimits busyLimitsFor(uint8_t renameMode, uint8_t system);

}  // namespace ovra::watchdog
