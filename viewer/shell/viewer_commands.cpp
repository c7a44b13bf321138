#include "viewer/shell/viewer_commands.h"

#include "viewer/screen/scheme_selection.h"
#include "viewer/viewing/auto_refresh.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {

using viewing::FileViewState;

char ViewerCommands::viewType() { return char(viewer_.view.viewType); }

bool ViewerCommands::showAs(char viewType) {
  return viewing::selectView(viewer_.view, viewing::ViewType(viewType), viewer_.buffers());
}

bool ViewerCommands::navigate(keys::Navigation operation) {
  using Step = bool (*)(FileViewState&);
  // In the order of keys::Navigation; the three-line steps are the wheel's.
  static constexpr Step kSteps[] = {
      viewing::lineUp,        viewing::lineDown,        viewing::pageUp,    viewing::pageDown,
      viewing::tenThousandUp, viewing::tenThousandDown, viewing::wheelUp,   viewing::wheelDown,
      viewing::goHome,        viewing::goEnd,
  };
  return kSteps[size_t(operation)](viewer_.view);
}

bool ViewerCommands::shiftHorizontal(int columns) {
  return columns < 0 ? viewing::shiftLeft(viewer_.view) : viewing::shiftRight(viewer_.view);
}

bool ViewerCommands::swapCharset() {
  viewing::toggleOemAnsi(viewer_.view);
  viewer_.settings.ansiCharset = viewer_.view.oemAnsiSwap;  // saved with the settings
  return true;
}

bool ViewerCommands::memorizeCrc() { return viewing::memorizeCrc(viewer_.crc, viewer_.view) != 0; }

bool ViewerCommands::toggleAutoRefresh() {
  return viewing::toggleAutoRefresh(viewer_.autoRefresh, viewer_.zbar, viewer_.view) !=
         viewing::AutoRefreshToggle::RefusedTooBig;
}

bool ViewerCommands::nextColorScheme() {
  viewer_.settings.scheme = screen::CycleScheme(viewer_.screen);
  return true;
}

}  // namespace ovra::viewer::shell
