/*
 * Starts and stops timed reloading of the shown file, and puts the display back after a reload.
 * The load in between resets the top row and view type, so toggleAutoRefresh saves them and
 * finishAutoRefreshReload restores them. The running state and its countdown live in the link and
 * change together.
 */
#include "viewer/viewing/auto_refresh.h"

#include "viewer/viewing/view_layout.h"

namespace ovra::viewer::viewing {

using ztree::FollowState;

AutoRefreshToggle toggleAutoRefresh(AutoRefresh& autoRefresh, ztree::ZbarLink& link,
                                    const FileViewState& view) {
  if (link.followState == FollowState::AutoRefresh) {
    endAutoRefresh(link);
    return AutoRefreshToggle::Stopped;
  }
  // Tested after the stop case, so a running auto-refresh can still be ended once its file has
  // grown too big.
  if (view.tooBigForAutoRefresh) return AutoRefreshToggle::RefusedTooBig;
  link.followState = FollowState::AutoRefresh;
  link.autoRefreshCountdown = ztree::kAutoRefreshTicks;
  autoRefresh.savedTopRow = view.topRow;
  autoRefresh.savedViewType = view.viewType;
  return AutoRefreshToggle::Started;
}

void endAutoRefresh(ztree::ZbarLink& link) {
  // Leaves a Frozen link frozen.
  if (link.followState != FollowState::AutoRefresh) return;
  link.followState = FollowState::Following;
  link.autoRefreshCountdown = 0;
}

screen::RedrawFlags finishAutoRefreshReload(const AutoRefresh& autoRefresh, ztree::ZbarLink& link,
                                            FileViewState& view, SelectedFileCrc& crc,
                                            platform::FileSystem& files, uint8_t* workBuffer,
                                            bool viewMode) {
  if (view.tooBigForAutoRefresh) {
    endAutoRefresh(link);
    return screen::kRedrawTopLines;
  }
  view.topRow = autoRefresh.savedTopRow;
  // A refused view type leaves the one the load chose.
  if (viewAllowed(view.nature, autoRefresh.savedViewType)) view.viewType = autoRefresh.savedViewType;
  screen::RedrawFlags redraw = screen::kRedrawEverything;
  if (crcPending(view)) redraw |= crcStep(crc, view, files, workBuffer, viewMode);
  return redraw;
}

}  // namespace ovra::viewer::viewing
