#include "watchdog/timing.h"

namespace ovra::watchdog {
namespace {

// [rename mode '=' / any other][system 'N' / any other]
constexpr BusyLimits kTiming[2][2] = {
    {{20, 4000}, {40, 8000}},
    {{30, 6000}, {50, 10000}},
};

}  // namespace

BusyLimits busyLimitsFor(uint8_t renameMode, uint8_t system) {
  return kTiming[renameMode == '=' ? 0 : 1][system == 'N' ? 0 : 1];
}

}  // namespace ovra::watchdog
