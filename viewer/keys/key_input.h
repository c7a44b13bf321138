#pragma once
// The keyboard messages of the viewer's window and the keys ZTree passes on: the key trace's
// recorder, the modifier tracker, the key table's translation and the submission of the code.

#include <cstdint>

#include "viewer/keys/command_executor.h"
#include "viewer/keys/keyboard_state.h"
#include "viewer/screen/redraw_flags.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::keys {

// WM_KEYDOWN (`system` false) and WM_SYSKEYDOWN; `virtualKey` is the low byte of wParam.
void keyDown(KeyboardState& keys, screen::RedrawFlags& redraw, CommandExecutor& executor, uint8_t virtualKey,
             bool system);
// WM_KEYUP and WM_SYSKEYUP.
void keyUp(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t virtualKey, bool system);
// WM_CHAR and WM_SYSCHAR: only the key trace sees them.
void character(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t key, bool system);

// A key passed by ZTree in zbar.dat ('^' or '~' record): stored for the top line and submitted;
// during a data entry only Enter and a '~' F4 pass.
void submitZtreeKey(KeyboardState& keys, screen::RedrawFlags& redraw, CommandExecutor& executor,
                    const ztree::PendingKey& key);

}  // namespace ovra::viewer::keys
