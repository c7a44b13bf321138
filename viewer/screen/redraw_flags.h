#pragma once
// Pending-redraw bits: any code that changes what a region shows ORs in that region's bit; only the
// refresh at the end of the timer tick renders, and it clears them.

#include <cstdint>

namespace ovra::viewer::screen {

using RedrawFlags = uint8_t;

constexpr uint8_t kRedrawTopLines = 0x01;
constexpr uint8_t kRedrawBottomLines = 0x02;
constexpr uint8_t kRedrawWorkArea = 0x80;
constexpr uint8_t kRedrawEverything = 0x83;
// Serial reception asks for the Com screen to be composed again without the clearing that every
// other work-area request in Com mode performs first.
constexpr uint8_t kRedrawReceivedText = 0x40;

}  // namespace ovra::viewer::screen
