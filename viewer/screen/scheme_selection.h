#pragma once
// Changing the current color scheme (F10 and the View menu). The new scheme shows at once: the
// background is rebuilt, which redraws everything. The caller keeps the settings' scheme index
// (stored as 0x21 + index) equal to the answer, so a later save or settings read keeps it.

#include "viewer/screen/screen.h"

namespace ovra::viewer::screen {

// The next scheme in the order of the View menu, after the last one the first. Returns its index.
int CycleScheme(Screen& screen);

// Makes scheme `index` current (indexes outside 0..3 change nothing). Returns the current index.
int SelectScheme(Screen& screen, int index);

}  // namespace ovra::viewer::screen
