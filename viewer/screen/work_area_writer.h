#pragma once
// The work-area character writer used by the views and the Com screen: bytes become cells at a
// write cursor in virtual columns (the shown column is the virtual column less the horizontal
// offset), with CR, LF, TAB, scrolling and the highlighting of search hits.

#include <cstddef>
#include <cstdint>

#include "viewer/screen/cell_screen.h"

namespace ovra::viewer::screen {

struct Screen;

struct WorkAreaWriter {
  int row = kTopControlRows;  // screen row of the cursor
  int column = 0;             // virtual column of the cursor
  uint8_t currentAttribute = kViewTextAttribute;
  uint8_t highlightAttribute = kHighlightAttributeInitial;
  int horizontalOffset = 0;  // columns hidden at the left, a multiple of 10
  bool charsetAnsi = false;
  // Search hits: ascending start offsets sharing one length. `hitIndex` moves forward as the
  // written positions pass the hits, so a view resets it when it starts writing.
  bool highlighting = false;
  const uint64_t* hits = nullptr;
  size_t hitCount = 0;
  size_t hitIndex = 0;
  uint64_t hitLength = 0;
};

constexpr int kNoNextByte = -1;

// Fills the work area with spaces in `attribute`, makes it the current attribute, puts the cursor
// at the work area's first cell and marks everything for redraw.
void ClearWorkArea(Screen& screen, uint8_t attribute);

// Writes one source byte found at `position` (compared with the hits). `next` is the byte that
// follows it in the source, or kNoNextByte: a CR followed by LF leaves the line break to the LF.
void PutChar(Screen& screen, uint8_t byte, uint64_t position, int next);

// Writes `size` bytes whose first one is at `position`, each with its successor as lookahead.
void PutText(Screen& screen, const uint8_t* bytes, size_t size, uint64_t position);

}  // namespace ovra::viewer::screen
