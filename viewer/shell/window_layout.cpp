/*
 * Carries the settings' size and position into the screen, the settings record and the real
 * window. Words 0 to 3 of the record hold x, y, columns and rows.
 */
#include "viewer/shell/window_layout.h"

#include "viewer/shell/picture_glue.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {

bool layoutScreenFromSettings(Viewer& v, uint32_t desktopColorRef) {
  auto& g = v.screen.geometry;
  g.columns = v.settings.columns;
  g.rows = v.settings.rows;
  if (!screen::LayoutScreen(v.screen, desktopColorRef)) return false;
  // LayoutScreen may have changed the geometry, so the size is read back before the record, the
  // view, an open entry line and the picture follow it.
  v.settings.columns = int16_t(g.columns);
  v.settings.rows = int16_t(g.rows);
  v.settingsRecord.setWord(2, v.settings.columns);
  v.settingsRecord.setWord(3, v.settings.rows);
  viewing::applyLayout(v.view, g);
  if (v.dataEntry.open) screen::fitDataEntry(v.dataEntry, g.columns);
  placePictureInLayout(v);
  return true;
}

bool layoutWindow(Viewer& v, ViewerWindow& window) {
  if (!layoutScreenFromSettings(v, window.desktopColor())) return false;
  // While slid aside the window keeps the slide's distance from the user's place.
  ztree::Placement& p = v.placement;
  // With x 100 and offset -30 the window goes to 70, while the stored x stays 100.
  p.currentX = p.slid ? v.settings.x + p.slideOffset : v.settings.x;
  window.place(p.currentX, v.settings.y, v.screen.geometry.width, v.screen.geometry.height);
  return true;
}

void moveWindowBy(Viewer& v, ViewerWindow& window, int dx, int dy) {
  v.settings.x = int16_t(v.settings.x + dx);
  v.settings.y = int16_t(v.settings.y + dy);
  v.settingsRecord.setWord(0, v.settings.x);
  v.settingsRecord.setWord(1, v.settings.y);
  window.moveTo(v.settings.x, v.settings.y);
}

}  // namespace ovra::viewer::shell
