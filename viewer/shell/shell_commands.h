#pragma once
// The commands that live in the shell itself: escape, move/resize mode and its steps, minimize and
// restore, priority, freeze, the font steps, and the settings commands (reload, save, alternate
// window). Each returns true when it acted.

#include "platform/os.h"
#include "platform/this_process.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// The settings' font and color scheme made current on the screen (a layout then takes their size).
void useSettings(Viewer& viewer);

// The exit request: the tick closes the window at its end.
bool requestExit(Viewer& viewer);
// Closes the topmost pane or menu, ends auto-refresh and the move/resize mode.
bool escapeCommand(Viewer& viewer);
bool toggleMoveResizeMode(Viewer& viewer);
// One step of the window: `dx`, `dy` in cells, or in pixels when `fine`.
bool moveWindowStep(Viewer& viewer, ViewerWindow& window, int dx, int dy, bool fine);
// One column or row more or less, within 50..200 columns and 12..124 rows.
bool resizeWindowStep(Viewer& viewer, ViewerWindow& window, int dColumns, int dRows);
bool minimizeOrRestore(Viewer& viewer, ViewerWindow& window);
// Nothing when the priority already is as asked.
bool setPriorityCommand(Viewer& viewer, platform::ThisProcess& self, bool normal);
bool freezeCommand(Viewer& viewer);
bool fontStep(Viewer& viewer, ViewerWindow& window, bool larger);
// Ovra.ini read and applied again (a refused field keeps the ones before it); laid out always.
bool reloadSettingsCommand(Viewer& viewer, platform::Os& os, ViewerWindow& window);
bool saveSettingsCommand(Viewer& viewer, platform::Os& os);
bool alternateWindowCommand(Viewer& viewer, platform::Os& os, ViewerWindow& window);

}  // namespace ovra::viewer::shell
