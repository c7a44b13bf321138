#include "viewer/shell/viewer_painters.h"

#include "viewer/screen/control_lines.h"
#include "viewer/shell/control_line_state.h"
#include "viewer/shell/entry_forms.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/y_command_duties.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {

void ViewerPainters::fillWorkArea(screen::Screen& screen) {
  Viewer& v = viewer_;
  if (!v.settings.comMode) {
    const viewing::SearchHits hits = searchHitsOf(v);
    // A page whose data no longer matches the index leaves `reloadRequested` for the tick, which
    // reads the file again before its next refresh: painting never loads a file.
    viewing::buildView(v.view, screen, os_.files, v.buffers(), hits);
  }
  screen::OverlayPanes(v.panes, screen, menuMarksOf(v));
}

void ViewerPainters::fillTopLines(screen::Screen& screen) {
  screen::drawTopLines(screen, controlLineInputsOf(viewer_, os_));
}

void ViewerPainters::fillBottomLines(screen::Screen& screen) {
  const screen::ControlLineInputs in = controlLineInputsOf(viewer_, os_);
  screen::drawBottomLines(screen, in);
  if (!viewer_.dataEntry.open) return;
  drawDataEntryBox(viewer_);
  screen::drawBottomLinesOverDataEntry(screen, in);
}

void ViewerPainters::drawOverlayFrames(screen::Screen& screen) {
  screen::DrawPaneFrame(viewer_.panes, screen);
}

}  // namespace ovra::viewer::shell
