/*
 * Turns source bytes into colored character cells of the work area. PutText passes each byte with
 * its successor to PutChar, which handles CR, LF and TAB itself and sends other bytes straight to
 * writeCell, where clipping and coloring happen. The cursor, the attributes and the hit index live
 * in the screen's writer between calls, so the order of calls matters: positions have to ascend,
 * because the hit index is not moved back here.
 */
#include "viewer/screen/work_area_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "viewer/screen/screen.h"

namespace ovra::viewer::screen {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kTab = 0x09;
constexpr int kTabWidth = 8;

// Saturates at the largest 64-bit value. A wrapped end would be a small number, and attributeAt
// would skip the hit at once.
uint64_t hitEnd(const WorkAreaWriter& w) {
  const uint64_t start = w.hits[w.hitIndex];
  return start > std::numeric_limits<uint64_t>::max() - w.hitLength
             ? std::numeric_limits<uint64_t>::max()
             : start + w.hitLength;
}

// Moves the shared hit index as a side effect. With hits at 10 and 20 of length 4, position 13 is
// highlighted; position 14 steps to the second hit and gets the current attribute, being below 20.
uint8_t attributeAt(WorkAreaWriter& w, uint64_t position) {
  const uint8_t charset = w.charsetAnsi ? kAttributeAnsi : 0;
  if (w.highlighting) {
    while (w.hitIndex < w.hitCount && position >= hitEnd(w)) ++w.hitIndex;
    if (w.hitIndex < w.hitCount && position >= w.hits[w.hitIndex])
      return w.highlightAttribute | charset;
  }
  return w.currentAttribute | charset;
}

// Rule of every written byte: only shown columns 0 .. columns - 2 are written; at or past the last
// column the byte is dropped and the cursor stays; left of the window the cursor still advances.
// False when the byte was dropped.
bool writeCell(Screen& s, uint8_t character, uint64_t position) {
  WorkAreaWriter& w = s.writer;
  const int shown = w.column - w.horizontalOffset;
  // With 80 columns and an offset of 10, virtual columns 10 to 88 land in shown columns 0 to 78;
  // column 89 is refused.
  if (shown >= s.geometry.columns - 1) return false;
  if (shown >= 0) s.cells.at(w.row, shown) = {character, attributeAt(w, position)};
  ++w.column;
  return true;
}

int lastWorkAreaRow(const Screen& s) { return kTopControlRows + s.geometry.workAreaRows - 1; }

void fillRow(Screen& s, int row, uint8_t attribute) {
  std::fill_n(s.cells.row(row), s.geometry.columns, Cell{0x20, attribute});
}

void newLine(Screen& s) {
  WorkAreaWriter& w = s.writer;
  w.column = 0;
  if (w.row < lastWorkAreaRow(s)) {
    ++w.row;
    return;
  }
  const size_t rowBytes = size_t(s.geometry.columns) * sizeof(Cell);
  // The cursor stays on the last row and the text moves up instead. Source and destination
  // overlap, which memmove allows and memcpy does not.
  std::memmove(s.cells.row(kTopControlRows), s.cells.row(kTopControlRows + 1),
               rowBytes * size_t(s.geometry.workAreaRows - 1));
  fillRow(s, w.row, w.currentAttribute);
}

void tab(Screen& s, uint64_t position) {
  WorkAreaWriter& w = s.writer;
  // Tab stops count in virtual columns: from column 5 the target is 8, from 8 it is 16. The target
  // is capped at the first column that writeCell refuses.
  const int rowEnd = w.horizontalOffset + s.geometry.columns - 1;
  const int target = std::min((w.column / kTabWidth + 1) * kTabWidth, rowEnd);
  // Without highlighting only the cursor jumps, and the cells passed over keep their content.
  if (!w.highlighting) {
    w.column = std::max(w.column, target);
    return;
  }
  // The blanks share the TAB's own position, so a TAB inside a hit is highlighted over its full
  // width.
  while (w.column < target && writeCell(s, 0x20, position)) {
  }
}

}  // namespace

void ClearWorkArea(Screen& s, uint8_t attribute) {
  for (int r = kTopControlRows; r <= lastWorkAreaRow(s); ++r) fillRow(s, r, attribute);
  s.writer.currentAttribute = attribute;
  s.writer.row = kTopControlRows;
  s.writer.column = 0;
  s.redrawFlags |= kRedrawEverything;
}

void PutChar(Screen& s, uint8_t byte, uint64_t position, int next) {
  switch (byte) {
    case kCr:
      writeCell(s, 0x20, position);
      // CR LF and a lone CR both take two cells: here the LF adds the second space and breaks the
      // line, otherwise the CR does both itself.
      if (next == kLf) return;
      writeCell(s, 0x20, position);
      newLine(s);
      return;
    case kLf:
      writeCell(s, 0x20, position);
      newLine(s);
      return;
    case kTab:
      tab(s, position);
      return;
    default:
      writeCell(s, byte, position);
  }
}

void PutText(Screen& s, const uint8_t* bytes, size_t size, uint64_t position) {
  for (size_t i = 0; i < size; ++i)
    PutChar(s, bytes[i], position + i, i + 1 < size ? bytes[i + 1] : kNoNextByte);
}

}  // namespace ovra::viewer::screen
