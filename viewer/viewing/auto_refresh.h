#pragma once
// Auto-refresh: watching a file that another program changes. The viewer stops following ZTree,
// keeps the file, its view type and its first shown row, and reloads it every 35 ticks (the
// countdown runs in the zbar.dat poll). Only files that fit the file window qualify, so that every
// reload is one read.

#include <cstdint>

#include "platform/file_system.h"
#include "viewer/screen/redraw_flags.h"
#include "viewer/viewing/file_view_state.h"
#include "viewer/viewing/selected_file_crc.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::viewing {

// Where the display stood when auto-refresh began; every reload puts it back there.
struct AutoRefresh {
  uint32_t savedTopRow = 0;
  ViewType savedViewType = ViewType::None;
};

enum class AutoRefreshToggle : uint8_t {
  Started,
  Stopped,
  RefusedTooBig,  // the file is larger than the file window: the caller shows the size note
};

// Sh/Ctrl-3: ends a running auto-refresh, or starts one on a file that fits the file window (from
// Following or Frozen), remembering the first shown row and the view type. The caller redraws the
// top line (the sync field) when it started or stopped.
AutoRefreshToggle toggleAutoRefresh(AutoRefresh& autoRefresh, ztree::ZbarLink& link,
                                    const FileViewState& view);

// Escape: a running auto-refresh ends (the viewer follows ZTree again).
void endAutoRefresh(ztree::ZbarLink& link);

// Right after the timed reload of the file (the dispatch loaded it while auto-refresh runs): a file
// that grew beyond the file window ends auto-refresh; otherwise the saved first row and view type
// come back (the view type only where the reloaded nature allows it; a failed reload leaves the
// work area empty) and the CRC of the new content starts at once. Returns the redraw bits.
screen::RedrawFlags finishAutoRefreshReload(const AutoRefresh& autoRefresh, ztree::ZbarLink& link,
                                            FileViewState& view, SelectedFileCrc& crc,
                                            platform::FileSystem& files, uint8_t* workBuffer,
                                            bool viewMode);

}  // namespace ovra::viewer::viewing
