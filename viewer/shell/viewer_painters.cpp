#include "viewer/shell/viewer_painters.h"

#include "viewer/shell/command_processing.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {

void ViewerPainters::fillWorkArea(screen::Screen& screen) {
  Viewer& v = viewer_;
  if (v.settings.comMode) return;
  const viewing::SearchHits noHits;
  if (viewing::buildView(v.view, screen, os_.files, v.buffers(), noHits) == viewing::ViewResult::ReloadNeeded) {
    // The file changed under the view: read it again and draw what it holds now.
    viewing::reloadSelectedFile(v.view, os_.files, v.buffers(), loadContextOf(v));
    viewing::buildView(v.view, screen, os_.files, v.buffers(), noHits);
  }
}

}  // namespace ovra::viewer::shell
