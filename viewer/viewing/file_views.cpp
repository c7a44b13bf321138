/*
 * Draws the text, dump and hex rows of the work area from the file window. buildView applies the
 * layout, clamps the top row, finds the page's byte range and has the window placed over it before
 * it draws. Each row goes through one RowPen, which writes the screen cells and asks a shared
 * HitCursor which bytes to highlight. Text lines are also compared with the line index, and a
 * mismatch can end the drawing with a request to reload the file.
 */
#include "viewer/viewing/file_views.h"

#include <algorithm>

#include "viewer/viewing/file_window_placement.h"
#include "viewer/viewing/hit_cursor.h"
#include "viewer/viewing/line_index.h"
#include "viewer/viewing/view_layout.h"

namespace ovra::viewer::viewing {
namespace {

constexpr int kPrefixColumns = 10;    // offset and two spaces
constexpr int kReservedColumns = 12;  // the data part of a row uses at most columns - 12
constexpr int kTabWidth = 8;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kTab = 0x09;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The file bytes the window holds.
struct WindowBytes {
  const uint8_t* data;
  uint32_t offset;
  uint32_t size;
  // Testing the lower bound first keeps the subtraction from wrapping, and comparing the
  // difference avoids overflow in `offset + size`. Call at() only for an offset that passed this
  // test.
  bool has(uint32_t o) const { return o >= offset && o - offset < size; }
  uint8_t at(uint32_t o) const { return data[o - offset]; }
};

// Writes the cells of one work-area row.
class RowPen {
 public:
  RowPen(screen::Screen& screen, const FileViewState& s, HitCursor& hits)
      : screen_(screen), hits_(hits), columns_(screen.geometry.columns),
        charset_(s.oemAnsiSwap ? screen::kAttributeAnsi : 0),
        text_(screen::kViewTextAttribute | charset_),
        hit_(screen.writer.highlightAttribute | charset_) {}

  // Must be called before any cell is written: `cells_` is null until then.
  void setRow(int workAreaRow) { cells_ = screen_.cells.row(screen::kTopControlRows + workAreaRow); }
  int columns() const { return columns_; }
  // A cell that search hits never color (offsets, hexadecimal digits).
  void plain(int column, uint8_t character) { cells_[column] = {character, text_}; }
  // A cell showing the byte at file offset `offset`.
  void byte(int column, uint8_t character, uint32_t offset) {
    cells_[column] = {character, hits_.inHit(offset) ? hit_ : text_};
  }
  void hex8(int column, uint32_t value, int lastColumn) {
    // The highest digit comes first: shifts run from 28 down to 0, so 0x1A2B is shown as 00001A2B.
    // Digits beyond `lastColumn` are dropped.
    for (int i = 0; i < 8 && column + i <= lastColumn; ++i)
      plain(column + i, uint8_t(kHexDigits[(value >> (28 - 4 * i)) & 0xF]));
  }

 private:
  screen::Screen& screen_;
  HitCursor& hits_;
  screen::Cell* cells_ = nullptr;
  int columns_;
  uint8_t charset_, text_, hit_;
};

// The last column the data part of a D or H row may use.
int lastDataColumn(int columns) { return kPrefixColumns + (columns - kReservedColumns) - 1; }

void drawHexRow(RowPen& pen, const WindowBytes& w, uint32_t offset, uint32_t count, uint32_t perRow) {
  const int last = lastDataColumn(pen.columns());
  pen.hex8(0, offset, pen.columns() - 2);
  // With 16 bytes per row the characters start at column 10 + 48 = 58 and end at 73. An 80-column
  // window allows data up to column 77, so the whole row fits.
  const int charStart = kPrefixColumns + 3 * int(perRow);
  for (uint32_t i = 0; i < count && w.has(offset + i); ++i) {
    const uint8_t b = w.at(offset + i);
    const int column = kPrefixColumns + 3 * int(i);
    // Each cell is tested on its own, so a narrow window can cut a row between the two digits of a
    // byte.
    if (column <= last) pen.plain(column, uint8_t(kHexDigits[b >> 4]));
    if (column + 1 <= last) pen.plain(column + 1, uint8_t(kHexDigits[b & 0xF]));
    if (charStart + int(i) <= last) pen.byte(charStart + int(i), b, offset + i);
  }
}

void drawDumpRow(RowPen& pen, const WindowBytes& w, uint32_t offset, uint32_t count) {
  const int last = lastDataColumn(pen.columns());
  pen.hex8(0, offset, pen.columns() - 2);
  for (uint32_t i = 0; i < count && w.has(offset + i) && kPrefixColumns + int(i) <= last; ++i)
    pen.byte(kPrefixColumns + int(i), w.at(offset + i), offset + i);
}

// AtIndexedEnd means the terminator closes the line exactly where the index says, Early that it
// came sooner. Missing means that none was found before that point, or that the window lacks some
// of the line's bytes.
enum class LineEnd { AtIndexedEnd, Early, Missing };

// One text line from `start` up to its terminator, where the index says it ends (`end`). Shown
// columns are the line's columns less the shift; the last column of the row stays free.
LineEnd drawLine(RowPen& pen, const WindowBytes& w, uint32_t start, uint32_t end, int shift,
                 bool spacesForTabs) {
  const int lastShown = pen.columns() - 2;
  int column = 0;
  // `column` counts from the start of the line, hidden part included, so tab stops do not move
  // with the shift. With a shift of 8, column 10 is drawn at 2.
  auto put = [&](uint8_t character, uint32_t offset) {
    const int shown = column - shift;
    if (shown >= 0 && shown <= lastShown) pen.byte(shown, character, offset);
    ++column;
  };
  for (uint32_t o = start; o < end; ++o) {
    if (!w.has(o)) return LineEnd::Missing;
    const uint8_t b = w.at(o);
    if (b == kLf || b == kCr) {
      // The terminator takes a cell of its own, so a hit that covers it can be colored.
      put(' ', o);
      // CR LF is one terminator, judged at its LF. An LF at or beyond `end` is not counted, so the
      // CR then closes the line.
      if (b == kCr && o + 1 < end && w.has(o + 1) && w.at(o + 1) == kLf) continue;
      return o + 1 == end ? LineEnd::AtIndexedEnd : LineEnd::Early;
    }
    if (b == kTab) {
      // A tab moves at least one column: from 10 to 16, and from 8 also to 16.
      const int target = (column / kTabWidth + 1) * kTabWidth;
      // Skipped cells keep the spaces of the cleared work area. While hits are armed the spaces
      // are written out instead, so a hit on the tab shows.
      if (!spacesForTabs) column = target;
      while (column < target) put(' ', o);
      continue;
    }
    put(b, o);
  }
  return LineEnd::Missing;
}

}  // namespace

ViewResult buildView(FileViewState& s, screen::Screen& screen, platform::FileSystem& files,
                     const ViewerBuffers& buffers, const SearchHits& hits) {
  if (s.viewType == ViewType::Graphic) return ViewResult::Drawn;  // the picture's own drawing
  applyLayout(s, screen.geometry);
  screen::ClearWorkArea(screen, screen::kViewTextAttribute);
  s.reloadRequested = false;
  const bool drawable = s.nature != FileNature::None && s.nature != FileNature::Graphic &&
                        s.viewType != ViewType::None && s.totalRows != 0;
  if (!drawable) {
    screen.scrollIndicator = screen::computeScrollIndicator(0, s.pageRows, 0, screen.geometry.scrollIndicatorHeight);
    s.currentHit = kHitListEnd;
    return ViewResult::Drawn;
  }

  // The later row arithmetic needs this clamp: goEnd and a reload may leave a row far beyond the
  // file.
  s.topRow = std::min(s.topRow, lastTopRow(s));
  const uint32_t rows = std::min(s.pageRows, s.totalRows - s.topRow);
  const uint32_t pageStart = offsetOfRow(s, buffers, s.topRow);
  const uint32_t pageEnd = offsetOfRow(s, buffers, s.topRow + rows);
  s.topOffset = pageStart;
  placeFileWindow(s, files, buffers, pageStart, pageEnd);
  // Taken after placeFileWindow, which may change the window's offset and size.
  const WindowBytes window{buffers.fileWindow, s.windowOffset, s.windowBytes};

  HitCursor cursor(hits, pageStart);
  RowPen pen(screen, s, cursor);
  const uint32_t* index = lineIndexOf(buffers);
  for (uint32_t k = 0; k < rows; ++k) {
    pen.setRow(int(k));
    const uint32_t row = s.topRow + k;
    const uint32_t start = offsetOfRow(s, buffers, row);
    // With fixed rows only the last can be shorter: 100 bytes in rows of 16 end with a row of 4.
    const uint32_t count = row + 1 == s.totalRows && hasFixedRows(s) ? s.lastRowBytes : s.bytesPerRow;
    if (s.viewType == ViewType::Hex) {
      drawHexRow(pen, window, start, count, s.bytesPerRow);
      continue;
    }
    if (s.viewType == ViewType::Dump) {
      drawDumpRow(pen, window, start, count);
      continue;
    }
    const uint32_t end = hasFixedRows(s) ? start + count : index[row + 1];
    const LineEnd lineEnd = drawLine(pen, window, start, end, s.horizontalShift, hits.armed);
    // The file's last line may end without a terminator; any other mismatch means the file
    // changed under the view.
    const bool matches = lineEnd == LineEnd::AtIndexedEnd || (lineEnd == LineEnd::Missing && end == s.fileSize);
    // A mismatch in the page's last row is let pass. The early return leaves `currentHit` and the
    // scroll indicator as the previous drawing set them.
    if (!matches && k + 1 < rows) {
      s.reloadRequested = true;
      return ViewResult::ReloadNeeded;
    }
  }
  s.currentHit = cursor.nextStartFrom(pageEnd);
  screen.scrollIndicator = screen::computeScrollIndicator(s.totalRows, s.pageRows, s.topRow,
                                                         screen.geometry.scrollIndicatorHeight);
  return ViewResult::Drawn;
}

}  // namespace ovra::viewer::viewing
