#pragma once
// The shape of the current view: how many bytes a row holds, how many rows the file has, which
// file offset a row starts at, and the switches between views that keep that offset on top.

#include <cstdint>

#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

// D, H, and fixed-length text in the A view have rows of a fixed byte count; variable text in the
// A view has a row per indexed line.
bool hasFixedRows(const FileViewState& state);
// Whether a file of `nature` can be shown in `view`: A for text, G for pictures, D and H for
// anything loaded.
bool viewAllowed(FileNature nature, ViewType view);
// Sets `bytesPerRow` (0 for lines), `totalRows` and `lastRowBytes` for the current view.
void updateRowCounts(FileViewState& state);
// The largest `topRow` that still fills the page.
uint32_t lastTopRow(const FileViewState& state);
// File offset of the first byte of `row` (rows past the end give the file size).
uint32_t offsetOfRow(const FileViewState& state, const ViewerBuffers& buffers, uint32_t row);
// Changes to `view` of a file of `nature`, keeping the file offset on top.
void moveToView(FileViewState& state, ViewType view, FileNature nature, const ViewerBuffers& buffers);
// Makes a Dump out of a text whose indexing failed, keeping the top offset.
void switchToDumpKeepingPosition(FileViewState& state, const ViewerBuffers& buffers);

}  // namespace ovra::viewer::viewing
