/*
 * Carries out the window, font, priority and settings commands on the shared Viewer state,
 * returning whether each acted. Size and font steps put the new value into v.settings before
 * calling layoutWindow. Reload and alternate window fill v.settings from the settings record
 * first, then lay out the same way.
 */
#include "viewer/shell/shell_commands.h"

#include "viewer/settings/settings_file.h"
#include "viewer/shell/window_layout.h"
#include "viewer/shell/ztree_duties.h"
#include "viewer/viewing/auto_refresh.h"

namespace ovra::viewer::shell {
void useSettings(Viewer& v) {
  screen::selectFont(v.screen, v.settings.font);
  v.screen.colors.current = v.settings.scheme;
  v.view.oemAnsiSwap = v.settings.ansiCharset;
}

bool requestExit(Viewer& v) {
  // Only a flag: TimerTick closes the window after its refresh, so the rest of that tick still
  // runs.
  v.tick.exitRequested = true;
  return true;
}

bool escapeCommand(Viewer& v) {
  screen::CloseTopPane(v.panes, v.screen.redrawFlags);
  viewing::endAutoRefresh(v.zbar);
  v.keys.moveResizeMode = false;
  return true;
}

bool toggleMoveResizeMode(Viewer& v) {
  v.keys.moveResizeMode = !v.keys.moveResizeMode;
  return true;
}

bool moveWindowStep(Viewer& v, ViewerWindow& window, int dx, int dy, bool fine) {
  const auto& g = v.screen.geometry;
  // With cells 8 pixels wide, dx = -1 gives -8 pixels, or -1 when fine.
  moveWindowBy(v, window, dx * (fine ? 1 : g.cellWidth), dy * (fine ? 1 : g.cellHeight));
  return true;
}

bool resizeWindowStep(Viewer& v, ViewerWindow& window, int dColumns, int dRows) {
  const int columns = v.settings.columns + dColumns;
  const int rows = v.settings.rows + dRows;
  // Both sizes are checked before either is stored, so a refused step changes nothing and the
  // int16_t casts cannot overflow.
  if (columns < screen::kMinColumns || columns > screen::kMaxColumns || rows < screen::kMinRows ||
      rows > screen::kMaxRows)
    return false;
  v.settings.columns = int16_t(columns);
  v.settings.rows = int16_t(rows);
  layoutWindow(v, window);
  return true;
}

bool minimizeOrRestore(Viewer& v, ViewerWindow& window) {
  if (v.window.minimized) {
    v.window.minimized = false;
    window.restore();
    v.tick.minimizeCountdown = 1;  // one tick later the focus may go back to ZTree
  } else {
    minimizeViewer(v, window);
  }
  return true;
}

bool setPriorityCommand(Viewer& v, platform::ThisProcess& self, bool normal) {
  if (v.keys.priorityNormal == normal) return false;
  // The flag changes only once the system has accepted the priority, so a failed request can be
  // repeated.
  if (!self.setPriority(normal)) return false;
  v.keys.priorityNormal = normal;
  return true;
}

bool freezeCommand(Viewer& v) {
  ztree::toggleFreeze(v.zbar);
  return true;
}

bool fontStep(Viewer& v, ViewerWindow& window, bool larger) {
  if (!(larger ? screen::FontLarger(v.screen) : screen::FontSmaller(v.screen))) return false;
  // Stored by name, the form useSettings hands to selectFont, so a later save keeps the stepped
  // font.
  v.settings.font = screen::kFontTable[size_t(v.screen.font)].name;
  layoutWindow(v, window);
  return true;
}

bool reloadSettingsCommand(Viewer& v, platform::Os& os, ViewerWindow& window) {
  if (settings::readSettingsFile(os.files, v.directory.path(kSettingsFile), v.settingsRecord)) {
    settings::applySettings(v.settingsRecord, v.settings);
    useSettings(v);
  }
  layoutWindow(v, window);
  return true;
}

bool saveSettingsCommand(Viewer& v, platform::Os& os) {
  settings::writeSettingsFile(os.files, v.directory.path(kSettingsFile), v.settingsRecord, v.settings);
  return true;
}

bool alternateWindowCommand(Viewer& v, platform::Os& os, ViewerWindow& window) {
  v.window.restoreGuard = true;
  // The swap changes only the record; its first four words must then reach v.settings before the
  // layout and the write, which both use v.settings.
  settings::swapPlacements(v.settingsRecord);
  v.settings.x = v.settingsRecord.word(0);
  v.settings.y = v.settingsRecord.word(1);
  v.settings.columns = v.settingsRecord.word(2);
  v.settings.rows = v.settingsRecord.word(3);
  layoutWindow(v, window);
  settings::writeSettingsFile(os.files, v.directory.path(kSettingsFile), v.settingsRecord, v.settings);
  return true;
}

}  // namespace ovra::viewer::shell
