#pragma once
// The keyboard's tick duties: the modifier and lock-key polling with the right-modifier tap, and
// the key trace's display timeout.

#include "platform/key_state.h"
#include "viewer/keys/keyboard_state.h"
#include "viewer/screen/redraw_flags.h"
#include "viewer/ztree/os_family.h"

namespace ovra::viewer::keys {

// Counts the tap window down; then, on the NT families, takes the modifiers and the lock keys from
// the system (marking the top line when they changed) and raises the sound request when right
// Shift or right Ctrl was released within the tap window.
void pollKeyboard(KeyboardState& keys, OsFamily family, platform::KeyState& keyState,
                  screen::RedrawFlags& redraw);

// The key trace's display timeout; the bottom line is redrawn when it runs out.
void stepKeyDisplay(KeyboardState& keys, screen::RedrawFlags& redraw);

}  // namespace ovra::viewer::keys
