#pragma once
// The system's virtual-key codes that the programs name (the low byte of a key message's wParam,
// GetKeyState's argument, a key posted to another window).

#include <cstdint>

namespace ovra::platform {

constexpr uint8_t kVkBack = 0x08;
constexpr uint8_t kVkTab = 0x09;
constexpr uint8_t kVkReturn = 0x0D;
constexpr uint8_t kVkShift = 0x10;
constexpr uint8_t kVkControl = 0x11;
constexpr uint8_t kVkMenu = 0x12;  // Alt
constexpr uint8_t kVkCapital = 0x14;
constexpr uint8_t kVkEscape = 0x1B;
constexpr uint8_t kVkSpace = 0x20;
constexpr uint8_t kVkPrior = 0x21;  // Page Up
constexpr uint8_t kVkNext = 0x22;   // Page Down
constexpr uint8_t kVkEnd = 0x23;
constexpr uint8_t kVkHome = 0x24;
constexpr uint8_t kVkLeft = 0x25;
constexpr uint8_t kVkUp = 0x26;
constexpr uint8_t kVkRight = 0x27;
constexpr uint8_t kVkDown = 0x28;
constexpr uint8_t kVkDelete = 0x2E;
// Digits and letters are their ASCII codes: '0'..'9', 'A'..'Z'.
constexpr uint8_t kVkMultiply = 0x6A;  // numeric pad *
constexpr uint8_t kVkAdd = 0x6B;       // numeric pad +
constexpr uint8_t kVkSubtract = 0x6D;  // numeric pad -
constexpr uint8_t kVkF1 = 0x70;
constexpr uint8_t kVkF3 = 0x72;
constexpr uint8_t kVkF4 = 0x73;
constexpr uint8_t kVkF5 = 0x74;
constexpr uint8_t kVkF7 = 0x76;
constexpr uint8_t kVkF8 = 0x77;
constexpr uint8_t kVkF9 = 0x78;
constexpr uint8_t kVkF10 = 0x79;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScroll = 0x91;
constexpr uint8_t kVkLeftShift = 0xA0;
constexpr uint8_t kVkRightShift = 0xA1;
constexpr uint8_t kVkLeftControl = 0xA2;
constexpr uint8_t kVkRightControl = 0xA3;
constexpr uint8_t kVkLeftMenu = 0xA4;
constexpr uint8_t kVkRightMenu = 0xA5;
constexpr uint8_t kVkOem2 = 0xBF;     // '/' on a US keyboard
constexpr uint8_t kVkOem4 = 0xDB;     // '['
constexpr uint8_t kVkOem6 = 0xDD;     // ']'

}  // namespace ovra::platform
