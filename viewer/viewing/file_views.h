#pragma once
// The A (text), D (dump) and H (hex) views: the rows of the work area, the view switches that keep
// the file position, the position commands and the numbers of the scroll indicator.

#include <cstdint>

#include "platform/file_system.h"
#include "viewer/screen/screen.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

constexpr uint32_t kDumpBytesPerRow = 64;
constexpr uint32_t kHexBytesPerRow = 16;
constexpr uint32_t kEndRow = 0x20000000;  // what End sets; the drawing clamps it to the last page

// After every layout (and before drawing): the work-area rows, the columns and wide mode; crossing
// 139 columns halves or doubles `topRow` of the D and H views so the same offset stays on top.
void applyLayout(FileViewState& state, const screen::ScreenGeometry& geometry);

enum class ViewResult { Drawn, ReloadNeeded };

// Rebuilds the work area for the current view (cleared to spaces in the text attribute first),
// reloading the file window when the page leaves it, and hands the scroll numbers to the screen.
// ReloadNeeded (and `reloadRequested`) when the data no longer matches the line index: the timer
// tick reloads the file (reloadSelectedFile) before it draws again.
ViewResult buildView(FileViewState& state, screen::Screen& screen, platform::FileSystem& files,
                     const ViewerBuffers& buffers, const SearchHits& hits);

// View commands; false when the view is not allowed for the nature (nothing changes). D and H
// become the sticky dump view.
bool selectView(FileViewState& state, ViewType view, const ViewerBuffers& buffers);
// The click on the view-type field: A > D > H > A for text, D > H > D for dumps, G > D > H > G for
// pictures.
bool cycleView(FileViewState& state, const ViewerBuffers& buffers);
// X: OEM or ANSI glyphs for the views.
void toggleOemAnsi(FileViewState& state);

// Position commands: each reports whether it moved (then the caller redraws).
bool lineUp(FileViewState& state);
bool lineDown(FileViewState& state);
bool pageUp(FileViewState& state);
bool pageDown(FileViewState& state);
bool tenThousandUp(FileViewState& state);
bool tenThousandDown(FileViewState& state);
bool wheelUp(FileViewState& state);
bool wheelDown(FileViewState& state);
bool goHome(FileViewState& state);
bool goEnd(FileViewState& state);
bool shiftLeft(FileViewState& state);
bool shiftRight(FileViewState& state);
// Space: the row of the next hit below the page.
bool nextMatch(FileViewState& state, const SearchHits& hits, const ViewerBuffers& buffers);
// A click or drag at pixel `y` of the scroll track (from its top); ignored while there is no thumb.
bool scrollTo(FileViewState& state, const screen::ScrollIndicator& indicator, int trackLength, int y);

}  // namespace ovra::viewer::viewing
