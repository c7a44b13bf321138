/*
 * Turns a ControlLineInputs value into character cells at the top and bottom of the screen. Both
 * draw functions pack the screen, the inputs and the line attribute into a Lines value, then run
 * small field writers that fetch a RowPen for their row and write at fixed distances from the left
 * or right edge. The top writers run from the kTopFields table, the bottom ones from direct calls.
 * RowPen drops cells beyond the columns, so the writers can do their column arithmetic without
 * checking the width.
 */
#include "viewer/screen/control_lines.h"

#include <algorithm>
#include <string_view>

#include "viewer/screen/number_formats.h"

namespace ovra::viewer::screen {
namespace {

// OEM box-drawing and arrow codes.
constexpr uint8_t kUpperLeft = 0xDA, kUpperRight = 0xBF, kLowerLeft = 0xC0, kLowerRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3, kRightTee = 0xB4, kLeftTee = 0xC3;
constexpr uint8_t kMarkRight = 0x10, kMarkLeft = 0x11, kArrowUpDown = 0x17, kArrowUp = 0x18,
                  kArrowDown = 0x19, kTriangleUp = 0x1E;  // glyphs of codes below 0x20

constexpr uint8_t kRedAttribute = 0x27;
constexpr uint8_t kHitAttribute = 0x22;
constexpr uint8_t kOutputNameAttribute = kRedAttribute | kAttributeAnsi;

// The system buttons at the right end of the first line: minimize, alternate window, close.
constexpr uint8_t kSystemButtons[] = {kRightTee, '_', '/', 'X', kLeftTee, kUpperRight};
// A hex escape in C++ takes in as many hex digits as follow it. The titles after an escape start
// with V, T and H, which are no hex digits; a title starting with A to F would need the literal
// split after the escape.
constexpr std::string_view kMenuBar = "File\xC4\xC4View\xC4\xC4Tool\xC4\xC4Help";
// Four letters and two rule cells make the step of 6: File starts at column 2, View at 8, Tool at
// 14 and Help at 20.
constexpr int kMenuBarColumn = 2, kMenuTitleStep = 6, kMenuTitleWidth = 4, kMenuCount = 4;
constexpr std::string_view kMoveResizeHelp =
    "Move \x11\x10\x1E\x1F  Resize ~\x11\x10\x1E\x1F  Exit(Enter)";

struct TranslationTag {
  char kind;
  std::string_view tag;
};
constexpr TranslationTag kTranslationTags[] = {
    {'U', "(Unicode)"}, {'W', "(MS Word)"}, {'H', "(WebHTML)"}};
constexpr std::string_view kGenericTag = "(Generic)";

// Writes the cells of one row, dropping whatever falls outside it.
class RowPen {
 public:
  RowPen(Screen& s, int row) : cells_(s.cells.row(row)), columns_(s.geometry.columns) {}

  void put(int column, uint8_t character, uint8_t attribute) const {
    if (column >= 0 && column < columns_) cells_[column] = {character, attribute};
  }
  void fill(int column, int count, uint8_t character, uint8_t attribute) const {
    for (int c = std::max(column, 0); c < std::min(column + count, columns_); ++c)
      cells_[c] = {character, attribute};
  }
  // At most `limit` characters from `column`; answers the column after the text.
  int text(int column, std::string_view s, uint8_t attribute,
           size_t limit = std::string_view::npos) const {
    s = s.substr(0, limit);
    for (char c : s) put(column++, uint8_t(c), attribute);
    // Dropped cells count too, so a following text keeps its place even when this one runs past
    // the edge.
    return column;
  }
  void reverse(int column) const {
    if (column >= 0 && column < columns_) cells_[column].attribute |= kAttributeReverse;
  }
  void setAttribute(int column, int count, uint8_t attribute) const {
    for (int c = std::max(column, 0); c < std::min(column + count, columns_); ++c)
      cells_[c].attribute = attribute;
  }

 private:
  Cell* cells_;
  int columns_;
};

// What every field writer sees.
struct Lines {
  Screen& screen;
  const ControlLineInputs& in;
  int columns;
  int rows;
  uint8_t line;  // the line attribute

  RowPen row(int r) const { return RowPen(screen, r); }
  RowPen bottomRule() const { return RowPen(screen, rows - 2); }
  RowPen bottomRow() const { return RowPen(screen, rows - 1); }
};

using FieldWriter = void (*)(const Lines&);

bool textNature(char nature) { return nature == 'F' || nature == 'A' || nature == 'a'; }
bool natureKnown(const ControlLineInputs& in) { return in.natureLetter != 0 && !in.inspecting; }
bool pictureShown(const ControlLineInputs& in) {
  return in.natureLetter == 'G' && in.viewTypeLetter == 'G';
}
uint8_t letterOrRule(char letter) { return letter ? uint8_t(letter) : kHorizontal; }

// An 8-cell count right-aligned from `column` (its leading cells keep what they hold), one space,
// then `unit`.
void writeCount(const RowPen& pen, int column, const std::string& count, std::string_view unit,
                uint8_t attribute) {
  // A five-character count from column 57 starts at 57 + 8 - 5 = 60 and ends at 64, which leaves
  // 65 for the space and 66 for the unit.
  const int end = pen.text(column + kCountCells - int(count.size()), count, attribute);
  pen.text(pen.text(end, " ", attribute), unit, attribute);
}

// --- Top lines, in their build order ---

void boxRows(const Lines& l) {
  const int cols = l.columns;
  RowPen top = l.row(0), middle = l.row(1), bottom = l.row(2);
  top.put(0, kUpperLeft, l.line);
  // The fill ends at cols-7 and the six button cells take cols-6 to cols-1. This puts '_' at
  // cols-5 and 'X' at cols-3, the cells buttonHighlights reverses.
  top.fill(1, cols - 7, kHorizontal, l.line);
  int column = cols - int(sizeof kSystemButtons);
  for (uint8_t c : kSystemButtons) top.put(column++, c, l.line);
  middle.put(0, kVertical, l.line);
  middle.fill(1, cols - 2, ' ', l.line);
  middle.put(cols - 1, kVertical, l.line);
  bottom.put(0, kLowerLeft, l.line);
  bottom.fill(1, cols - 2, kHorizontal, l.line);
  bottom.put(cols - 1, kLowerRight, l.line);
}

void menuBar(const Lines& l) {
  const RowPen pen = l.row(2);
  pen.text(kMenuBarColumn, kMenuBar, l.line);
  // With -1 no title is marked. The XOR with 0x21 ^ 0x20 = 1 swaps active and inactive, so the
  // open title stands out from the bar in both states.
  if (l.in.openMenu >= 0 && l.in.openMenu < kMenuCount)
    pen.setAttribute(kMenuBarColumn + kMenuTitleStep * l.in.openMenu, kMenuTitleWidth,
                     l.line ^ (kLineAttributeActive ^ kLineAttributeInactive));
}

// A path longer than the room keeps its start and its end around the two marks.
void path(const Lines& l) {
  const RowPen pen = l.row(1);
  const std::string_view p = l.in.path;
  const uint8_t attribute = l.line | kAttributeAnsi;
  // At 80 columns the path has cells 1 to 68; 69 stays blank, the 9-character tag takes 70 to 78
  // and the border 79.
  const int room = l.columns - 12;
  if (int(p.size()) <= room) {
    pen.text(1, p, attribute);
    return;
  }
  // Room 68 keeps 33 characters on either side, and 33 + 2 + 33 fills it exactly; an odd room
  // leaves one cell blank. The floor of 0 keeps the conversion to size_t from turning a negative
  // number into a huge one.
  const size_t kept = size_t(std::max(room / 2 - 1, 0));
  int column = pen.text(1, p.substr(0, kept), attribute);
  pen.put(column++, kMarkRight, attribute);
  pen.put(column++, kMarkLeft, attribute);
  pen.text(column, p.substr(p.size() - kept), attribute);
}

void translationTag(const Lines& l) {
  if (!l.in.translationKind) return;
  std::string_view tag = kGenericTag;
  for (const TranslationTag& t : kTranslationTags)
    if (t.kind == l.in.translationKind) tag = t.tag;
  l.row(1).text(l.columns - 10, tag, kRedAttribute);
}

void keyboardField(const Lines& l) {
  const ControlLineInputs& in = l.in;
  const auto mark = [](bool on, uint8_t shown) { return on ? shown : uint8_t('-'); };
  // Eight marks from cols-11 and two hex digits end at cols-2, just before the corner. With Caps
  // Lock on, the Shift arrow points down, since Shift then gives small letters.
  const uint8_t marks[] = {
      ' ',
      mark(in.scrollLock, kArrowUpDown),
      mark(in.numLock, '#'),
      mark(in.capsLock, kTriangleUp),
      mark(in.shift, in.capsLock ? kArrowDown : kArrowUp),
      mark(in.ctrl, kArrowDown),
      mark(in.alt, kArrowDown),
      uint8_t(in.lastKeyPrefix),
  };
  const RowPen pen = l.row(2);
  int column = l.columns - 11;
  for (uint8_t m : marks) pen.put(column++, m, l.line);
  pen.text(column, FormatHex(in.lastKeyCode, 2), l.line);
}

void framingError(const Lines& l) {
  if (l.in.framingError) l.row(2).put(1, '!', l.line);
}

// The seven cells end at cols-12, next to the keyboard field. The slash falls on cols-15 in both
// branches, so it stays put when the coordinates come and go.
void mouseCoordinates(const Lines& l) {
  const RowPen pen = l.row(2);
  if (l.in.mouseX > 0 && l.in.mouseY > 0)
    pen.text(l.columns - 18,
             FormatThree(uint64_t(l.in.mouseX)) + "/" + FormatThree(uint64_t(l.in.mouseY)), l.line);
  else
    pen.put(l.columns - 15, '/', l.line);
}

void productLabel(const Lines& l) { l.row(0).text(1, kProductLabel, l.line); }

// Frozen and AutoRefresh share the letter 'F' and differ by attribute alone; 'Z' or 'S' shows just
// while Following. The mark at column 6 sits between the product label in 1 to 4 and the focus
// label in 7 to 10.
void syncStatus(const Lines& l) {
  const RowPen pen = l.row(0);
  switch (l.in.follow) {
    case FollowMark::Frozen:
      pen.put(6, 'F', kRedAttribute);
      break;
    case FollowMark::AutoRefresh:
      pen.put(6, 'F', kHitAttribute);
      break;
    case FollowMark::Following:
      pen.put(6, l.in.ztreeSynced ? 'Z' : 'S', l.line);
      break;
  }
}

void displayMode(const Lines& l) {
  const RowPen pen = l.row(0);
  const ControlLineInputs& in = l.in;
  if (in.comMode) {
    pen.fill(12, 12, kHorizontal, kComTextAttribute);
    pen.text(12, "Com", kComTextAttribute);
    pen.put(15, uint8_t(in.comPortDigit), kRedAttribute);
    pen.put(16, ' ', kComTextAttribute);
    pen.text(17, FormatBaud(in.baudRate) + "b", kComTextAttribute);
    return;
  }
  pen.fill(12, 12, kHorizontal, l.line);
  pen.text(12, "View", l.line);
  pen.put(17, letterOrRule(in.natureLetter), l.line);
  pen.put(18, letterOrRule(in.viewTypeLetter), l.line);
}

void dimensions(const Lines& l) {
  const ControlLineInputs& in = l.in;
  if (in.comMode) return;
  std::string text;
  // Tested first, so a nature letter that is already set shows no figures during the inspection. A
  // nature other than text or 'G', such as 'D', leaves the rule as it is.
  if (in.inspecting)
    text = "Inspecting";
  else if (textNature(in.natureLetter))
    text = FormatGrouped(in.longestLine) + "/" + FormatGrouped(in.lineCount);
  else if (in.natureLetter == 'G')
    text = FormatGrouped(in.pictureWidth) + "/" + FormatGrouped(in.pictureHeight);
  else
    return;
  const RowPen pen = l.row(0);
  pen.put(20, kHorizontal, l.line);
  pen.text(21, text, l.line);
}

// The 11 cells from cols-24: a rule cell, an 8-cell count, a space and the unit.
void counterField(const Lines& l, uint64_t count, std::string_view unit) {
  const RowPen pen = l.row(0);
  const int column = l.columns - 24;
  pen.fill(column, 9, kHorizontal, l.line);
  writeCount(pen, column + 1, FormatCount(count, kCountLimit, kCountOverflow), unit, l.line);
}

void auxiliaryCounter(const Lines& l) {
  if (!l.in.comMode && natureKnown(l.in) && l.in.natureLetter != 'G')
    counterField(l, l.in.linesBeforeTop, "b");
}

void serialCounters(const Lines& l) {
  // Both counters use the same cells, so with both directions on the sent count is what remains.
  if (l.in.serialInput) counterField(l, l.in.receivedCount, "CI");
  if (l.in.serialOutput) counterField(l, l.in.sentCount, "CO");
}

void buildLabel(const Lines& l) {
  // The label takes cols-10 to cols-8, and the '+' lands on cols-7, the last cell before the
  // buttons.
  const int column = l.row(0).text(l.columns - 10, kBuildLabel, l.line);
  if (l.in.shift && l.in.ctrl && l.in.alt) l.row(0).put(column, kBuildLabelAllModifiers, l.line);
}

void buttonHighlights(const Lines& l) {
  if (l.in.pressedButton == PressedButton::Minimize) l.row(0).reverse(l.columns - 5);
  if (l.in.pressedButton == PressedButton::Close) l.row(0).reverse(l.columns - 3);
}

void focusLabel(const Lines& l) {
  const ControlLineInputs& in = l.in;
  const char* label = !in.ztreeWindowKnown ? "<no>" : in.focusRedirection ? "<FR>" : "<OK>";
  l.row(0).text(7, label, in.focusAfterClick ? kRedAttribute : l.line);
}

// boxRows comes first because it fills all three rows and would wipe out the rest. translationTag
// follows path, serialCounters follows auxiliaryCounter, and dimensions come before the counters,
// which overwrite the end of a long figure; keep these in order when adding a writer.
constexpr FieldWriter kTopFields[] = {
    boxRows,      menuBar,          path,           translationTag, keyboardField,
    framingError, mouseCoordinates, productLabel,   syncStatus,     displayMode,
    dimensions,   auxiliaryCounter, serialCounters, buildLabel,     buttonHighlights,
    focusLabel,
};

// --- Bottom lines, in their build order ---

void resizeCorner(const Lines& l) {
  l.bottomRow().put(l.columns - 1, '/',
                    l.in.resizeDragging ? uint8_t(l.line | kAttributeReverse) : l.line);
}

// A space, the 8-cell hit count, a space and "sh": the 12 cells from cols-13.
void searchHits(const Lines& l) {
  const RowPen pen = l.bottomRow();
  pen.fill(0, l.columns - 1, ' ', l.line);
  if (l.in.hitsShown)
    writeCount(pen, l.columns - 12, FormatCount(l.in.hitCount, kHitCountLimit, kHitCountOverflow),
               "sh", kHitAttribute);
}

void moveResizeHelp(const Lines& l) {
  l.bottomRule().fill(0, l.columns, ' ', l.line);
  l.bottomRow().fill(0, l.columns - 1, ' ', l.line);
  l.bottomRow().text(0, kMoveResizeHelp, l.line, size_t(std::max(l.columns - 1, 0)));
}

void rule(const Lines& l) { l.bottomRule().fill(0, l.columns, kHorizontal, l.line); }

void crcField(const Lines& l) {
  const ControlLineInputs& in = l.in;
  if (in.comMode || in.crc == CrcDisplay::None) return;
  // The finished text has twelve characters, from cols-14 to cols-3: "crc", then '=' for a match
  // with the saved value or a space, then eight hex digits.
  const std::string text =
      in.crc == CrcDisplay::Computing
          ? "crc..."
          : std::string("crc") + (in.crcMatchesSaved ? '=' : ' ') + FormatHex(in.crcValue, 8);
  l.bottomRule().text(l.columns - 14, text, l.line);
}

// From cell 10, at most cols-25 characters: the recorded keys first, then the output file name.
void outputFileField(const Lines& l) {
  const RowPen pen = l.bottomRule();
  // At 80 columns end is 65, so the field has 55 cells and the CRC starts at 66. A key trace of 20
  // characters leaves 35 for the name; one that fills the field leaves 0, so the limit does not go
  // negative.
  const int end = 10 + std::max(l.columns - 25, 0);
  const int column = pen.text(10, l.in.keyTrace, l.line, size_t(end - 10));
  pen.text(column, l.in.outputFileName, kOutputNameAttribute, size_t(end - column));
}

// The trailing rule character pads OEM to four cells, the width of ANSI and of the zoom texts, so
// a tag fully covers the one it replaces.
std::string charsetTag(const ControlLineInputs& in) { return in.charsetAnsi ? "ANSI" : "OEM\xC4"; }

std::string zoomOrCharset(const ControlLineInputs& in) {
  if (!pictureShown(in)) return charsetTag(in);
  if (in.zoomPercent >= 100) return "100%";
  // A zoom of 50 gives a rule character, then "50%": substr drops the first of three digits, as
  // values here are below 100.
  return "\xC4" + FormatThree(uint64_t(std::max(in.zoomPercent, 0))).substr(1) + "%";
}

void zoomCharset(const Lines& l) { l.bottomRule().text(1, zoomOrCharset(l.in), l.line); }

void graphicFormat(const Lines& l) {
  if (pictureShown(l.in)) l.bottomRule().text(6, l.in.graphicFormat, l.line, 3);
}

Lines linesOf(Screen& screen, const ControlLineInputs& in) {
  return Lines{screen, in, screen.geometry.columns, screen.geometry.rows, in.lineAttribute};
}

}  // namespace

void drawTopLines(Screen& screen, const ControlLineInputs& in) {
  const Lines l = linesOf(screen, in);
  if (in.moveResizeMode) {
    for (int r = 0; r < kTopControlRows; ++r) l.row(r).fill(0, l.columns, ' ', l.line);
    return;
  }
  for (FieldWriter write : kTopFields) write(l);
}

void drawBottomLines(Screen& screen, const ControlLineInputs& in) {
  const Lines l = linesOf(screen, in);
  resizeCorner(l);
  searchHits(l);
  if (in.moveResizeMode) {
    moveResizeHelp(l);
    return;
  }
  rule(l);
  crcField(l);
  if (!in.dataEntryOpen) outputFileField(l);
  zoomCharset(l);
  graphicFormat(l);
}

void drawBottomLinesOverDataEntry(Screen& screen, const ControlLineInputs& in) {
  const Lines l = linesOf(screen, in);
  // Written over the box's upper edge, which runs through the same row.
  const std::string tag = in.outputFileName.empty() ? charsetTag(in) : zoomOrCharset(in);
  l.bottomRule().text(1, tag, kRedAttribute);
  graphicFormat(l);
}

}  // namespace ovra::viewer::screen
