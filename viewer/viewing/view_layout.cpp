/*
 * Turns the view type, the file's nature and wide mode into a row size and row count, and
 * translates between rows and file offsets. updateRowCounts must run after any of those inputs
 * changes, because lastTopRow and offsetOfRow rely on its results. The view switches go through
 * moveToView, which carries the position across as a byte offset; applyLayout handles a resize by
 * scaling the top row instead.
 */
#include "viewer/viewing/view_layout.h"

#include <algorithm>

#include "viewer/viewing/file_views.h"
#include "viewer/viewing/line_index.h"

namespace ovra::viewer::viewing {
namespace {

bool isText(FileNature n) {
  return n == FileNature::FixedText || n == FileNature::VariableText || n == FileNature::IndexingText;
}

}  // namespace

bool viewAllowed(FileNature nature, ViewType view) {
  if (nature == FileNature::None) return false;
  switch (view) {
    case ViewType::Ascii: return isText(nature);
    case ViewType::Graphic: return nature == FileNature::Graphic;
    case ViewType::Dump:
    case ViewType::Hex: return true;
    case ViewType::None: break;
  }
  return false;
}

namespace {

// The row that shows `offset` in the current view: rounded up for fixed text (the first whole
// line at or after it), the first line starting at or after it for variable text.
uint32_t rowOfOffset(const FileViewState& s, const ViewerBuffers& buffers, uint32_t offset) {
  // The binary search needs ascending line starts; an offset beyond the last of them gives
  // lineCount.
  if (s.viewType == ViewType::Ascii && !hasFixedRows(s)) {
    const uint32_t* index = lineIndexOf(buffers);
    return uint32_t(std::lower_bound(index, index + s.lineCount, offset) - index);
  }
  if (s.bytesPerRow == 0) return 0;
  // With 80-byte lines, offset 100 gives (100 + 79) / 80 = 2, the line starting at 160. Dump and
  // Hex round down instead, to the row that contains the byte.
  if (s.viewType == ViewType::Ascii) return (offset + s.bytesPerRow - 1) / s.bytesPerRow;
  return offset / s.bytesPerRow;
}

}  // namespace

// Changes view (and nature) so that the byte on top stays on top; a file larger than the window
// has its window read again for the new rows.
void moveToView(FileViewState& s, ViewType view, FileNature nature, const ViewerBuffers& buffers) {
  // The old view's counts are refreshed and its top offset taken before nature and viewType
  // change, since the same row number means another offset in the new view. Clamping first keeps a
  // topRow beyond the last page from giving an offset too near the end.
  updateRowCounts(s);
  const uint32_t offset = offsetOfRow(s, buffers, std::min(s.topRow, lastTopRow(s)));
  s.nature = nature;
  s.viewType = view;
  updateRowCounts(s);
  s.topOffset = offset;
  s.topRow = rowOfOffset(s, buffers, offset);
  s.windowReloadForced = s.fileSize > kFileDataBytes;
}

bool hasFixedRows(const FileViewState& s) {
  return s.viewType == ViewType::Dump || s.viewType == ViewType::Hex ||
         (s.viewType == ViewType::Ascii && s.nature == FileNature::FixedText);
}

void updateRowCounts(FileViewState& s) {
  switch (s.viewType) {
    case ViewType::Dump: s.bytesPerRow = s.wideMode ? 2 * kDumpBytesPerRow : kDumpBytesPerRow; break;
    case ViewType::Hex: s.bytesPerRow = s.wideMode ? 2 * kHexBytesPerRow : kHexBytesPerRow; break;
    case ViewType::Ascii: s.bytesPerRow = hasFixedRows(s) ? s.fixedLineLength : 0; break;
    default: s.bytesPerRow = 0;
  }
  if (s.viewType == ViewType::Ascii && !hasFixedRows(s)) {
    s.totalRows = s.lineCount;
    // A row size of 0, which fixed text with no line length also gives, must stop here, before the
    // division below.
    s.lastRowBytes = 0;
  } else if (s.bytesPerRow == 0 || s.nature == FileNature::None) {
    s.totalRows = 0;
    s.lastRowBytes = 0;
  } else {
    // At 16 bytes per row, 100 bytes make 7 rows with 4 bytes in the last; 96 bytes make 6 rows,
    // the last one full.
    const uint32_t remainder = s.fileSize % s.bytesPerRow;
    s.totalRows = s.fileSize / s.bytesPerRow + (remainder != 0 ? 1 : 0);
    s.lastRowBytes = remainder != 0 ? remainder : s.bytesPerRow;
  }
}

uint32_t lastTopRow(const FileViewState& s) {
  return s.totalRows > s.pageRows ? s.totalRows - s.pageRows : 0;
}

uint32_t offsetOfRow(const FileViewState& s, const ViewerBuffers& buffers, uint32_t row) {
  // Row lineCount is read as well, so the index must hold one entry more than there are lines.
  if (s.viewType == ViewType::Ascii && !hasFixedRows(s))
    return lineIndexOf(buffers)[std::min(row, s.lineCount)];
  // The product is formed in 64 bits so that a very large row cannot wrap around before it is cut
  // to the file size.
  return uint32_t(std::min<uint64_t>(uint64_t(row) * s.bytesPerRow, s.fileSize));
}

void applyLayout(FileViewState& s, const screen::ScreenGeometry& geometry) {
  s.pageRows = uint32_t(std::max(geometry.workAreaRows, 0));
  s.columns = geometry.columns;
  const bool wide = geometry.columns >= screen::kWideModeColumns;
  // A wide row holds twice the bytes, so the row number halves or doubles to stay near the same
  // offset; this must compare with the old wideMode before it is replaced. Halving rounds down:
  // row 7 becomes 3, and narrowing again gives 6.
  if (wide != s.wideMode && (s.viewType == ViewType::Dump || s.viewType == ViewType::Hex))
    s.topRow = wide ? s.topRow / 2 : std::min(s.topRow, kEndRow) * 2;
  s.wideMode = wide;
  updateRowCounts(s);
}

bool selectView(FileViewState& s, ViewType view, const ViewerBuffers& buffers) {
  if (!viewAllowed(s.nature, view)) return false;
  // Remembered for switchToDumpKeepingPosition, which has to choose between Dump and Hex when
  // leaving another view.
  if (view == ViewType::Dump || view == ViewType::Hex) s.stickyDumpView = view;
  moveToView(s, view, s.nature, buffers);
  return true;
}

bool cycleView(FileViewState& s, const ViewerBuffers& buffers) {
  ViewType next = ViewType::None;
  switch (s.viewType) {
    case ViewType::Ascii: next = ViewType::Dump; break;
    case ViewType::Dump: next = ViewType::Hex; break;
    case ViewType::Hex:
      // A file that is neither text nor a picture alternates between Dump and Hex.
      next = isText(s.nature) ? ViewType::Ascii
             : s.nature == FileNature::Graphic ? ViewType::Graphic : ViewType::Dump;
      break;
    case ViewType::Graphic: next = ViewType::Dump; break;
    case ViewType::None: return false;
  }
  return selectView(s, next, buffers);
}

void toggleOemAnsi(FileViewState& s) { s.oemAnsiSwap = !s.oemAnsiSwap; }

void switchToDumpKeepingPosition(FileViewState& s, const ViewerBuffers& buffers) {
  const bool keepView = s.viewType == ViewType::Dump || s.viewType == ViewType::Hex;
  // The nature becomes Dump too, so viewAllowed refuses the Ascii view from here on.
  moveToView(s, keepView ? s.viewType : s.stickyDumpView, FileNature::Dump, buffers);
}

}  // namespace ovra::viewer::viewing
