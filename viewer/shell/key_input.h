#pragma once
// The keyboard messages of the viewer's window and the keys ZTree passes on: the key trace's
// recorder, the modifier tracker, the key table's translation and the submission of the code.

#include <cstdint>

#include "viewer/shell/command_executor.h"
#include "viewer/shell/viewer.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::shell {

// Virtual keys the modifier tracker handles itself.
constexpr uint8_t kVkShift = 0x10;
constexpr uint8_t kVkControl = 0x11;
constexpr uint8_t kVkMenu = 0x12;
constexpr uint8_t kVkCapital = 0x14;

// WM_KEYDOWN (`system` false) and WM_SYSKEYDOWN; `virtualKey` is the low byte of wParam.
void keyDown(Viewer& viewer, CommandExecutor& executor, uint8_t virtualKey, bool system);
// WM_KEYUP and WM_SYSKEYUP.
void keyUp(Viewer& viewer, uint8_t virtualKey, bool system);
// WM_CHAR and WM_SYSCHAR: only the key trace sees them.
void character(Viewer& viewer, uint8_t key, bool system);

// A key passed by ZTree in zbar.dat ('^' or '~' record): stored for the top line and submitted;
// during a data entry only Enter and a '~' F4 pass.
void submitZtreeKey(Viewer& viewer, CommandExecutor& executor, const ztree::PendingKey& key);

}  // namespace ovra::viewer::shell
