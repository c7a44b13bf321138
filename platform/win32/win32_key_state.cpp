/*
 * Reads GetKeyState's two flags, the high bit for down and the lowest for toggled.
 */
#include "platform/win32/win32_key_state.h"

#include <windows.h>

namespace ovra::platform {

bool Win32KeyState::down(uint8_t virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

bool Win32KeyState::toggled(uint8_t virtualKey) { return (GetKeyState(virtualKey) & 0x0001) != 0; }

}  // namespace ovra::platform
