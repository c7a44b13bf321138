/*
 * Runs timers by id on one window; starting an id already in use replaces that timer.
 */
#include "platform/win32/win32_timers.h"

#include <windows.h>

namespace ovra::platform {

bool Win32Timers::start(uint32_t id, uint32_t milliseconds) {
  return SetTimer(static_cast<HWND>(window), id, milliseconds, nullptr) != 0;
}

void Win32Timers::stop(uint32_t id) { KillTimer(static_cast<HWND>(window), id); }

}  // namespace ovra::platform
