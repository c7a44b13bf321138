#include "viewer/viewing/file_window_placement.h"

#include <algorithm>

#include "viewer/viewing/file_loader.h"
#include "viewer/viewing/line_index.h"
#include "viewer/viewing/view_layout.h"

namespace ovra::viewer::viewing {
namespace {

// The start of a new window at or before `target`: a multiple of the row length, or the start of
// the last indexed line that begins there or earlier (searched back from the top line).
uint32_t alignedStart(const FileViewState& s, const ViewerBuffers& buffers, uint32_t target,
                      uint32_t& row) {
  if (hasFixedRows(s)) {
    row = s.bytesPerRow ? target / s.bytesPerRow : 0;
    return row * s.bytesPerRow;
  }
  const uint32_t* index = lineIndexOf(buffers);
  const uint32_t* end = index + std::min(s.topRow, s.lineCount) + 1;
  const uint32_t* line = std::upper_bound(index, end, target) - 1;
  row = uint32_t(line - index);
  return *line;
}

}  // namespace

bool placeFileWindow(FileViewState& s, platform::FileSystem& files, const ViewerBuffers& buffers,
                     uint32_t pageStart, uint32_t pageEnd) {
  if (s.fileSize <= kFileDataBytes) return true;
  const uint64_t windowStart = s.windowOffset;
  uint32_t target;
  if (s.windowReloadForced || pageEnd >= windowStart + kWindowEndZone) {
    target = pageStart > kLeadBeforePageStart ? pageStart - kLeadBeforePageStart : 0;
  } else if ((pageStart < windowStart + kWindowStartZone) && windowStart != 0) {
    target = pageEnd > kLeadBeforePageEnd ? pageEnd - kLeadBeforePageEnd : 0;
  } else {
    return true;
  }
  s.windowReloadForced = false;
  uint32_t row = 0;
  if (!loadFileWindow(s, files, buffers, alignedStart(s, buffers, target, row))) return false;
  s.firstRowInWindow = row;
  return true;
}

}  // namespace ovra::viewer::viewing
