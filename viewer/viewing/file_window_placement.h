#pragma once
// Moves the 491,520-byte file window through a file larger than it, so that the page being drawn
// lies inside it: the window is read again only when the page leaves its inner zone.

#include <cstdint>

#include "platform/file_system.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

// Bounds of the inner zone and where a new window starts, relative to the page.
constexpr uint32_t kWindowEndZone = 460'800;     // a page ending this far in: move forward
constexpr uint32_t kWindowStartZone = 30'720;    // a page starting closer than this: move back
constexpr uint32_t kLeadBeforePageStart = 118'390;
constexpr uint32_t kLeadBeforePageEnd = 373'130;

// Makes sure the page from `pageStart` to `pageEnd` (file offsets) lies in the window. A new window
// starts at a row boundary (fixed rows) or at a line start (lines). False when a needed reload
// failed (the old data stays).
bool placeFileWindow(FileViewState& state, platform::FileSystem& files, const ViewerBuffers& buffers,
                     uint32_t pageStart, uint32_t pageEnd);

}  // namespace ovra::viewer::viewing
