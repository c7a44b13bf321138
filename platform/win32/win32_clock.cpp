/*
 * Takes time from the system's tick count, milliseconds that wrap to zero after about 49.7 days.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace ovra::platform {

uint32_t Win32Clock::tickCount() { return GetTickCount(); }

void Win32Clock::sleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace ovra::platform
