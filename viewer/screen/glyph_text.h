#pragma once
// Text typed on the screen is what its glyphs show: code page 437 in the OEM glyph set and
// Windows-1252 in the ANSI set, whatever the system's own code pages are. A typed path is turned
// into UTF-8 from there, so the file opened is the one whose name the user saw.

#include <string>
#include <string_view>

namespace ovra::viewer::screen {

// Bytes of the OEM (code page 437) or ANSI (Windows-1252) glyph set as UTF-8. Bytes 0x10 to 0x1F
// become the symbols the glyphs show.
std::string glyphTextToUtf8(std::string_view text, bool ansi);

}  // namespace ovra::viewer::screen
