// The cursor pictures. Arrows and hands are pixel art ('#' black, 'o' white); the geometric
// shapes are drawn in black and get a white halo, so every cursor shows on dark and light
// backgrounds alike. Each shape puts its working point on the hot spot (10, 10): the tip of an
// arrow or finger, the centre of the symmetric shapes.

#include "tools/cursorgen/cursor_shapes.h"

namespace ovra::cursorgen {
namespace {

const std::vector<ArtColour> kLegend = {{'#', kBlack}, {'o', kWhite}};

// The classic arrow, tip at its top-left pixel.
const std::vector<const char*> kArrow = {
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o# #oo#",
    "##  #oo#",
    "#    #oo#",
    "     #oo#",
    "      #oo#",
    "      #oo#",
    "       ##",
};

// A hand with the index finger up; the fingertip is column 5 of the first row.
const std::vector<const char*> kPointingHand = {
    "     ##",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo###",
    "    #oo#oo###",
    "    #oo#oo#oo##",
    " ## #oo#oo#oo#o#",
    "#oo##oooooooo#oo#",
    "#ooo#ooooooooooo#",
    " #oo#ooooooooooo#",
    "  #oooooooooooooo#",
    "  #ooooooooooooo#",
    "   #oooooooooooo#",
    "   #ooooooooooo#",
    "    #oooooooooo#",
    "    #oooooooooo#",
    "     #oooooooo#",
    "     #oooooooo#",
    "     ##########",
};

// A closed hand seen from the back, as when it holds a picture; 16 x 12, centre at (8, 6).
const std::vector<const char*> kClosedHand = {
    "    ## ## ##",
    "   #oo#oo#oo##",
    "   #oooooooo#o#",
    " ###oooooooooo#",
    "#oo#oooooooooo#",
    "#ooooooooooooo#",
    " #oooooooooooo#",
    "  #ooooooooooo#",
    "  #oooooooooo#",
    "   #ooooooooo#",
    "   #ooooooooo#",
    "   ###########",
};

const std::vector<const char*> kQuestionMark = {
    " #####",
    "##   ##",
    "##   ##",
    "     ##",
    "    ##",
    "   ##",
    "   ##",
    "",
    "   ##",
    "   ##",
};

const std::vector<const char*> kHourglass = {
    "#########",
    " #     #",
    " # ### #",
    "  # # #",
    "   # #",
    "   # #",
    "  #   #",
    " #  #  #",
    " # ### #",
    "#########",
};

const std::vector<const char*> kLetterC = {
    " ####",
    "##  ##",
    "##",
    "##",
    "##",
    "##  ##",
    " ####",
};

// Draws a black layer with its white halo over the cursor.
void overlay(Canvas& c, const Canvas& blackLayer) {
  Canvas layer = blackLayer;
  addHalo(layer, kBlack, kWhite);
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    if (layer.pixels[i] != kClear) c.pixels[i] = layer.pixels[i];
  }
}

void blackWithHalo(Canvas& c, int x, int y, const std::vector<const char*>& art) {
  Canvas layer(c.width, c.height);
  drawArt(layer, x, y, art, kLegend);
  overlay(c, layer);
}

void arrow(Canvas& c) { drawArt(c, kHotSpotX, kHotSpotY, kArrow, kLegend); }

void arrowWithFrame(Canvas& c) {
  arrow(c);
  Canvas frame(c.width, c.height);  // a dotted rectangle beside the arrow
  const int left = 21, top = 11, right = 30, bottom = 19;
  for (int x = left; x <= right; x += 3) {
    frame.put(x, top, kBlack);
    frame.put(x, bottom, kBlack);
  }
  for (int y = top; y <= bottom; y += 2) {
    frame.put(left, y, kBlack);
    frame.put(right, y, kBlack);
  }
  overlay(c, frame);
}

void arrowWithQuestion(Canvas& c) {
  arrow(c);
  blackWithHalo(c, 23, 10, kQuestionMark);
}

void arrowWithHourglass(Canvas& c) {
  arrow(c);
  blackWithHalo(c, 22, 18, kHourglass);
}

void noEntry(Canvas& c) {
  drawRing(c, kHotSpotX, kHotSpotY, 8.6, 6.2, kBlack);
  drawLine(c, kHotSpotX - 5.5, kHotSpotY - 5.5, kHotSpotX + 5.5, kHotSpotY + 5.5, 2.4, kBlack);
  addHalo(c, kBlack, kWhite);
}

void closedHand(Canvas& c) { drawArt(c, kHotSpotX - 8, kHotSpotY - 6, kClosedHand, kLegend); }

void closedHandMirrored(Canvas& c) {
  Canvas right(c.width, c.height);
  closedHand(right);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) c.put(2 * kHotSpotX - x, y, right.at(x, y));
  }
}

// A double arrow along the vertical through the hot spot, reaching `reach` pixels each way.
void verticalDoubleArrow(Canvas& c, int reach) {
  drawLine(c, kHotSpotX, kHotSpotY - reach, kHotSpotX, kHotSpotY + reach, 1, kBlack);
  for (int k = 0; k < 4; ++k) {
    drawLine(c, kHotSpotX - k, kHotSpotY - reach + k, kHotSpotX + k, kHotSpotY - reach + k, 1, kBlack);
    drawLine(c, kHotSpotX - k, kHotSpotY + reach - k, kHotSpotX + k, kHotSpotY + reach - k, 1, kBlack);
  }
}

void upDown(Canvas& c) {
  verticalDoubleArrow(c, 9);
  addHalo(c, kBlack, kWhite);
}

void leftRight(Canvas& c) {
  Canvas vertical(c.width, c.height);
  upDown(vertical);
  c = transposed(vertical);  // the hot spot lies on the diagonal, so it stays put
}

void fourArrows(Canvas& c) {
  verticalDoubleArrow(c, 10);
  c = transposed(c);
  verticalDoubleArrow(c, 10);
  addHalo(c, kBlack, kWhite);
}

void diagonalDoubleArrow(Canvas& c) {
  const int reach = 7;
  drawLine(c, kHotSpotX - reach, kHotSpotY - reach, kHotSpotX + reach, kHotSpotY + reach, 1.2, kBlack);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; i + j < 6; ++j) {
      c.put(kHotSpotX - reach + i, kHotSpotY - reach + j, kBlack);
      c.put(kHotSpotX + reach - i, kHotSpotY + reach - j, kBlack);
    }
  }
  addHalo(c, kBlack, kWhite);
}

void crosshair(Canvas& c) {
  drawLine(c, kHotSpotX, kHotSpotY - 9, kHotSpotX, kHotSpotY + 9, 1, kBlack);
  drawLine(c, kHotSpotX - 9, kHotSpotY, kHotSpotX + 9, kHotSpotY, 1, kBlack);
  addHalo(c, kBlack, kWhite);
}

void upArrow(Canvas& c) {
  for (int k = 0; k < 7; ++k) {
    drawLine(c, kHotSpotX - k, kHotSpotY + k, kHotSpotX + k, kHotSpotY + k, 1, kBlack);
  }
  fillRect(c, kHotSpotX - 2, kHotSpotY + 7, 5, 12, kBlack);
  addHalo(c, kBlack, kWhite);
}

void pointingHand(Canvas& c) { drawArt(c, kHotSpotX - 5, kHotSpotY, kPointingHand, kLegend); }

void pointingHandWithC(Canvas& c) {
  pointingHand(c);
  blackWithHalo(c, 24, 19, kLetterC);
}

void textBeam(Canvas& c) {
  drawLine(c, kHotSpotX, kHotSpotY - 8, kHotSpotX, kHotSpotY + 8, 1, kBlack);
  for (int side : {-1, 1}) {
    drawLine(c, kHotSpotX - 3, kHotSpotY + side * 9, kHotSpotX - 1, kHotSpotY + side * 9, 1, kBlack);
    drawLine(c, kHotSpotX + 1, kHotSpotY + side * 9, kHotSpotX + 3, kHotSpotY + side * 9, 1, kBlack);
  }
  addHalo(c, kBlack, kWhite);
}

void blot(Canvas& c) {
  const struct { double x, y, r; } drops[] = {
      {0, 0, 5.2}, {-4, -2, 3.2}, {4, 2.5, 3.4}, {-1, 5, 2.6}, {3, -4.5, 2.2}, {-6.5, 4, 1.4}, {7, -3, 1.3},
  };
  for (const auto& d : drops) drawRing(c, kHotSpotX + d.x, kHotSpotY + d.y, d.r, 0, kBlack);
  addHalo(c, kBlack, kWhite);
}

}  // namespace

const CursorShape kCursorShapes[kCursorCount] = {
    {1, "cursor01_arrow.cur", arrow},
    {2, "cursor02_arrow_frame.cur", arrowWithFrame},
    {3, "cursor03_no_entry.cur", noEntry},
    {4, "cursor04_closed_hand.cur", closedHand},
    {5, "cursor05_closed_hand_left.cur", closedHandMirrored},
    {6, "cursor06_four_arrows.cur", fourArrows},
    {7, "cursor07_arrow_question.cur", arrowWithQuestion},
    {8, "cursor08_pointing_hand.cur", pointingHand},
    {9, "cursor09_arrow_hourglass.cur", arrowWithHourglass},
    {10, "cursor10_crosshair.cur", crosshair},
    {11, "cursor11_up_down.cur", upDown},
    {12, "cursor12_left_right.cur", leftRight},
    {13, "cursor13_nw_se.cur", diagonalDoubleArrow},
    {14, "cursor14_up_arrow.cur", upArrow},
    {15, "cursor15_hand_command.cur", pointingHandWithC},
    {16, "cursor16_text_beam.cur", textBeam},
    {17, "cursor17_blot.cur", blot},
};

Canvas drawCursor(const CursorShape& shape) {
  Canvas c(kCursorSize, kCursorSize);
  shape.draw(c);
  return c;
}

}  // namespace ovra::cursorgen
