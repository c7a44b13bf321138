#pragma once
// The key table: every key becomes a one-byte command code, chosen by the key's slot and the
// modifier column. Codes for plain, Shift and Ctrl keys serve typing; Sh/Ctrl codes run commands.

#include <array>
#include <cstdint>

namespace ovra::viewer::keys {

// ModifierState bits.
constexpr uint8_t kShift = 0x01;
constexpr uint8_t kCtrl = 0x02;
constexpr uint8_t kAlt = 0x04;
constexpr uint8_t kShiftCtrl = kShift | kCtrl;

constexpr uint8_t kNoCode = 0xFF;  // the key has no action
constexpr int kKeySlots = 128;
constexpr int kKeyColumns = 5;  // none, Shift, Ctrl, Alt (with anything), Shift+Ctrl

using KeyCommandTable = std::array<std::array<uint8_t, kKeyColumns>, kKeySlots>;
extern const KeyCommandTable kKeyCommandTable;

// The slot of a virtual-key code (127 for keys without one).
int keySlot(uint8_t virtualKey);
// The column for the held modifiers: Alt wins, then Shift+Ctrl, Ctrl, Shift, none.
int keyColumn(uint8_t modifiers);
// The table's code for a key pressed with `modifiers`; kNoCode for keys without an action.
uint8_t keyCode(uint8_t virtualKey, uint8_t modifiers);

}  // namespace ovra::viewer::keys
