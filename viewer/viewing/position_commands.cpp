/*
 * Turns scroll, shift, search and scroll bar commands into a new top row or horizontal shift. The
 * row commands compute a wanted row and hand it to moveTo, which alone clamps and stores it, so
 * they may ask for rows past the end. A result of false means that the view did not move.
 */
#include <algorithm>

#include "viewer/viewing/file_views.h"
#include "viewer/viewing/line_index.h"
#include "viewer/viewing/view_layout.h"

namespace ovra::viewer::viewing {
namespace {

constexpr uint32_t kTenThousandRows = 10'000;
constexpr uint32_t kWheelRows = 3;
constexpr int kShiftStep = 10;
constexpr int kShiftSlack = 200;  // columns the text may be shifted past its longest line, doubled

// Puts the top row at `row` (at most the last full page); false when it stays where it is.
bool moveTo(FileViewState& s, uint64_t row) {
  updateRowCounts(s);
  const uint32_t target = uint32_t(std::min<uint64_t>(row, lastTopRow(s)));
  if (target == s.topRow) return false;
  s.topRow = target;
  return true;
}

bool moveUp(FileViewState& s, uint32_t rows) {
  return moveTo(s, s.topRow > rows ? s.topRow - rows : 0);
}

// Added in 64 bits: a 32-bit sum could wrap to a small row and throw the view back to the start.
bool moveDown(FileViewState& s, uint32_t rows) { return moveTo(s, uint64_t(s.topRow) + rows); }

// One row of the old page stays visible, so 25 rows step by 24; a page of 0 or 1 rows still moves
// by one.
uint32_t pageStep(const FileViewState& s) { return s.pageRows > 1 ? s.pageRows - 1 : 1; }

bool shiftsText(const FileViewState& s) {
  return s.viewType == ViewType::Ascii &&
         (s.nature == FileNature::VariableText || s.nature == FileNature::FixedText);
}

}  // namespace

bool lineUp(FileViewState& s) { return moveUp(s, 1); }
bool lineDown(FileViewState& s) { return moveDown(s, 1); }
bool pageUp(FileViewState& s) { return moveUp(s, pageStep(s)); }
bool pageDown(FileViewState& s) { return moveDown(s, pageStep(s)); }
bool tenThousandUp(FileViewState& s) { return moveUp(s, kTenThousandRows); }
bool tenThousandDown(FileViewState& s) { return moveDown(s, kTenThousandRows); }
bool wheelUp(FileViewState& s) { return moveUp(s, kWheelRows); }
bool wheelDown(FileViewState& s) { return moveDown(s, kWheelRows); }
bool goHome(FileViewState& s) { return moveTo(s, 0); }
bool goEnd(FileViewState& s) { return moveTo(s, kEndRow); }

bool shiftLeft(FileViewState& s) {
  if (!shiftsText(s) || s.horizontalShift == 0) return false;
  s.horizontalShift = std::max(s.horizontalShift - kShiftStep, 0);
  return true;
}

bool shiftRight(FileViewState& s) {
  // With a longest line of 100 the limit is (100 + 200) / 2: a shift of 140 may still grow to 150,
  // and there it stops.
  if (!shiftsText(s) || 2 * int64_t(s.horizontalShift) >= int64_t(s.fixedLineLength) + kShiftSlack)
    return false;
  s.horizontalShift += kShiftStep;
  return true;
}

bool nextMatch(FileViewState& s, const SearchHits& hits, const ViewerBuffers& buffers) {
  if (!hits.armed || s.viewType == ViewType::Graphic || s.viewType == ViewType::None ||
      s.nature == FileNature::IndexingText || s.currentHit >= kHitListEnd)
    return false;
  updateRowCounts(s);
  if (hasFixedRows(s)) return s.bytesPerRow != 0 && moveTo(s, s.currentHit / s.bytesPerRow);
  // The line that holds the hit, searched forward from the top line.
  const uint32_t* index = lineIndexOf(buffers);
  const uint32_t* from = index + std::min(s.topRow, s.lineCount);
  const uint32_t* line = std::upper_bound(from, index + s.lineCount, s.currentHit) - 1;
  return moveTo(s, uint32_t(std::max(line, from) - index));
}

bool scrollTo(FileViewState& s, const screen::ScrollIndicator& indicator, int trackLength, int y) {
  if (indicator.thumb == 0) return false;
  const uint64_t pixel = uint64_t(std::clamp(y, 0, std::max(trackLength, 0)));
  // The scale is in hundredths of a row per pixel: pixel 10 at scale 250 gives row 25.
  return moveTo(s, pixel * indicator.scale / 100);
}

}  // namespace ovra::viewer::viewing
