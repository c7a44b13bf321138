#pragma once
// Scheme 0 following ZTree's screen colors: ZTree's configuration file ztw.ini holds its console
// color attributes in bytes 32 to 36, each a background and a foreground color number of the
// standard 16-color console palette (high and low nibble).

#include <cstddef>
#include <cstdint>

#include "viewer/screen/color_schemes.h"

namespace ovra::viewer::screen {

constexpr size_t kZTreeSettingsBytes = 512;  // what is read of ztw.ini

// Takes the frame color, the work-area text, the control lines (dimmed for the inactive window),
// entry 8 and entry 4 from ZTree's attributes; a background equal to ZTree's own background
// becomes transparent. Then derives the frame shade. A file too short to hold the attributes
// changes no color.
void SyncSchemeWithZTree(ColorScheme& scheme, const uint8_t* ztwIni, size_t size);

// After every read of ztw.ini: follows ZTree's colors when the color file asked for it, and derives
// scheme 0's frame shade in any case. The caller lays the screen out again.
void applyZTreeSettings(ColorSchemes& colors, const uint8_t* ztwIni, size_t size);

}  // namespace ovra::viewer::screen
