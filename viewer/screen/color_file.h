#pragma once
// Ovra.clr: the user's replacement for color schemes 1 to 3, in one of two forms told apart by
// size. A file shorter than 3,000 bytes is raw: 768 bytes, each scheme 32 entries of 8 bytes
// (foreground then background, each blue, green, red, alpha), missing bytes taken as 0. A longer
// file is text: an optional first line beginning "zt" (either case) that makes scheme 0 follow
// ZTree's colors, then data lines (lines beginning with a decimal digit; all others are comments)
// of eight three-digit values each, filling the entries of schemes 1 to 3 in order.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "viewer/screen/color_schemes.h"

namespace ovra::viewer::screen {

constexpr uint32_t kColorFileReadLimit = 20'000;
constexpr uint32_t kColorFileTextFormSize = 3'000;  // from this size on the file is text
constexpr int kColorFileSchemes = 3;                // schemes 1 to 3; scheme 0 is never read
constexpr int kColorFileEntries = kColorFileSchemes * kPaletteEntries;
constexpr size_t kColorFileRawBytes = size_t(kColorFileEntries) * 8;

// Fills schemes 1 to 3 from the file's bytes and sets `followZTree`. In the text form a data line
// that ends before its eighth value leaves its entry as it was (the lines after it still fill
// their own entries), and so do the entries after the last data line.
void parseColorFile(const uint8_t* bytes, size_t size, ColorSchemes& colors);

// Start-up: reads up to 20,000 bytes of the color file (missing: the built-in schemes stay), then
// derives the frame shade of all four schemes. True when the file was read.
bool loadColorFile(platform::FileSystem& files, const std::string& path, ColorSchemes& colors);

}  // namespace ovra::viewer::screen
