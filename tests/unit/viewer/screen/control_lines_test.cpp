/*
 * Draws the three top rows and two bottom rows of the viewer's screen from a ControlLineInputs and
 * compares them with what a user would read. Each test lays out a screen filled with marks, sets
 * the inputs it needs, draws, and turns rows of cells into strings: glyphs() for the characters
 * and attributes() for the colors. Cells that were not drawn come out as '?' in both. Fields are
 * placed from the left or the right edge and may overlap, so the tests use widths from 50 to 200
 * columns.
 */
#include "viewer/screen/control_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;

constexpr uint8_t kUnwritten = '?';

// A laid-out screen whose every cell holds a mark, so unwritten and stray cells show.
std::unique_ptr<Screen> markedScreen(int columns, int rows) {
  // The result may be null, so callers assert it before use. The mark's attribute 0x3F has no
  // letter in attributes(), which makes an undrawn cell visible there too.
  auto s = laidOutScreen("0512", columns, rows);
  if (s) s->cells.cells.fill({kUnwritten, 0x3F});
  return s;
}

// The cells as a user reads them: the OEM box and arrow codes as their pictures.
std::string glyphs(const Screen& s, int row, int from = 0, int count = -1) {
  static const std::map<uint8_t, const char*> pictures = {
      {0xDA, u8"┌"}, {0xBF, u8"┐"}, {0xC0, u8"└"}, {0xD9, u8"┘"}, {0xC4, u8"─"},
      {0xB3, u8"│"}, {0xB4, u8"┤"}, {0xC3, u8"├"}, {0x10, u8"►"}, {0x11, u8"◄"},
      {0x17, u8"↨"}, {0x18, u8"↑"}, {0x19, u8"↓"}, {0x1E, u8"▲"}, {0x1F, u8"▼"}};
  // A negative count means up to the end of the row. The string is UTF-8 and a picture takes
  // several bytes, so its length is not the number of cells.
  if (count < 0) count = s.geometry.columns - from;
  std::string text;
  for (int c = from; c < from + count; ++c) {
    const uint8_t ch = s.cells.row(row)[c].character;
    const auto picture = pictures.find(ch);
    // A code of 0x80 or more without a picture is shown as '#', since as a single byte it would
    // not be valid UTF-8.
    text +=
        picture != pictures.end() ? picture->second : std::string(1, ch < 0x80 ? char(ch) : '#');
  }
  return text;
}

// One letter per cell: - and = the inactive and active line attributes, a and A the same with
// ANSI glyphs, v and V reversed; g 0x22, c 0x26, r 0x27, R 0xA7.
std::string attributes(const Screen& s, int row, int from = 0, int count = -1) {
  static const std::map<uint8_t, char> letters = {
      {0x20, '-'}, {0x21, '='}, {0xA0, 'a'}, {0xA1, 'A'}, {0x60, 'v'},
      {0x61, 'V'}, {0x22, 'g'}, {0x26, 'c'}, {0x27, 'r'}, {0xA7, 'R'}};
  if (count < 0) count = s.geometry.columns - from;
  std::string text;
  for (int c = from; c < from + count; ++c) {
    const auto letter = letters.find(s.cells.row(row)[c].attribute);
    // An attribute missing from the table becomes '?', so an unexpected color fails the comparison
    // instead of passing unnoticed.
    text += letter != letters.end() ? letter->second : '?';
  }
  return text;
}

// The rule's picture is three bytes long, so it is appended as a string; run() can repeat its
// argument directly because that is a single char.
std::string rule(int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += u8"─";
  return r;
}
std::string run(char c, int n) { return std::string(size_t(n), c); }

// Nothing outside the control rows changed: the work area and the cells after the last row.
void expectOnlyControlRowsWritten(const Screen& s) {
  const int cols = s.geometry.columns, rows = s.geometry.rows;
  // Goes through as many rows of this width as the whole cell buffer can hold, not just those on
  // the screen, so a write past the last row is found as well.
  for (int r = 0; r < kMaxRows * kMaxColumns / cols; ++r) {
    if (r < kTopControlRows || r == rows - 2 || r == rows - 1) continue;
    for (int c = 0; c < cols; ++c)
      ASSERT_EQ(s.cells.row(r)[c].character, kUnwritten) << "row " << r << " column " << c;
  }
}

// Sets a value for most fields of the control rows, so that one drawing shows them side by side.
// MoveResizeMode uses the same values to show that its mode hides them.
ControlLineInputs textFileInputs() {
  ControlLineInputs in;
  in.lineAttribute = kLineAttributeActive;
  in.ztreeSynced = true;
  in.ztreeWindowKnown = true;
  in.natureLetter = 'A';
  in.viewTypeLetter = 'A';
  in.longestLine = 80;
  in.lineCount = 1234;
  in.linesBeforeTop = 17;
  in.path = "C:\\docs\\readme.txt";
  in.mouseX = 12;
  in.mouseY = 5;
  in.numLock = true;
  in.shift = in.ctrl = true;
  in.lastKeyPrefix = '^';
  in.lastKeyCode = 0x46;
  in.hitsShown = true;
  in.hitCount = 3;
  in.crc = CrcDisplay::Done;
  in.crcValue = 0xDEADBEEF;
  in.crcMatchesSaved = true;
  return in;
}

TEST(ControlLines, TextFileAt75Columns) {
  auto s = markedScreen(75, 40);
  ASSERT_TRUE(s);
  const ControlLineInputs in = textFileInputs();
  drawTopLines(*s, in);
  drawBottomLines(*s, in);

  EXPECT_EQ(glyphs(*s, 0),
            u8"┌Ovra─Z<OK>─View─AA──80/1,234" + rule(29) + "17 b" + rule(3) + u8"v01─┤_/X├┐");
  EXPECT_EQ(attributes(*s, 0), run('=', 75));
  EXPECT_EQ(glyphs(*s, 1), u8"│C:\\docs\\readme.txt" + run(' ', 55) + u8"│");
  // Only the path is drawn with ANSI glyphs; the border and the blanks after it keep the plain
  // line attribute.
  EXPECT_EQ(attributes(*s, 1), "=" + run('A', 18) + run('=', 56));
  // After the mouse position come six key marks: scroll lock, num lock, caps lock, shift, ctrl and
  // alt, with '-' for one that is off. Shift is an up arrow here and a down arrow in the tests
  // where caps lock is on.
  EXPECT_EQ(glyphs(*s, 2), u8"└─File──View──Tool──Help" + rule(33) + "012/005" + u8" -#-↑↓-^46┘");
  EXPECT_EQ(attributes(*s, 2), run('=', 75));

  // The '=' after crc stands for a value that matches the saved one; without a match a space takes
  // its place, as in PictureInAWideWindow.
  EXPECT_EQ(glyphs(*s, 38), u8"─OEM─" + rule(56) + "crc=DEADBEEF" + rule(2));
  EXPECT_EQ(attributes(*s, 38), run('=', 75));
  EXPECT_EQ(glyphs(*s, 39), run(' ', 70) + "3 sh/");
  EXPECT_EQ(attributes(*s, 39), run('=', 70) + "gggg=");
  expectOnlyControlRowsWritten(*s);
}

// At the narrowest window later fields overwrite earlier ones (the auxiliary counter covers the
// end of the dimensions), a long path is cut in the middle, and nothing leaves its row.
TEST(ControlLines, NarrowInactiveWindow) {
  auto s = markedScreen(50, 12);
  ASSERT_TRUE(s);
  ControlLineInputs in;
  in.natureLetter = 'a';
  // The dimensions would read 2,002/10,000,383 from cell 21 on. The counter's field covers cells
  // 26 to 37, so only "2,002" remains, and the field's leading rules replace the slash.
  in.viewTypeLetter = 'A';
  in.longestLine = 2002;
  in.lineCount = 10'000'383;
  in.linesBeforeTop = 123456;
  in.path = run('x', 30) + run('y', 30);
  in.translationKind = 'W';
  in.framingError = true;
  in.capsLock = true;
  in.shift = true;
  in.lastKeyPrefix = '"';
  in.lastKeyCode = 0x0D;
  in.hitsShown = true;
  // Too large to be shown as a number: the field reads "too many", whereas 1234567 in
  // PictureInAWideWindow is still written out.
  in.hitCount = 2'047'999;
  in.resizeDragging = true;
  in.crc = CrcDisplay::Computing;
  in.charsetAnsi = true;
  in.keyTrace = " *A41 ";
  in.outputFileName = "dmp0.txt";
  drawTopLines(*s, in);
  drawBottomLines(*s, in);

  EXPECT_EQ(glyphs(*s, 0),
            u8"┌Ovra─S<no>─View─aA──2,002" + rule(3) + "123456 b" + rule(3) + u8"v01─┤_/X├┐");
  EXPECT_EQ(attributes(*s, 0), run('-', 50));
  // The path has 38 cells here: 18 from its start, the two cut marks and 18 from its end. The ten
  // cells after it are kept for the translation note, whose text is red but not its leading space.
  EXPECT_EQ(glyphs(*s, 1), u8"│" + run('x', 18) + u8"►◄" + run('y', 18) + " (MS Word)" + u8"│");
  EXPECT_EQ(attributes(*s, 1), "-" + run('a', 38) + "-" + run('r', 9) + "-");
  EXPECT_EQ(glyphs(*s, 2),
            u8"└!File──View──Tool──Help" + rule(11) + "/" + rule(3) + u8" --▲↓--\"0D┘");
  EXPECT_EQ(attributes(*s, 2), run('-', 50));

  EXPECT_EQ(glyphs(*s, 10),
            u8"─ANSI─────" + std::string(" *A41 dmp0.txt") + rule(12) + "crc..." + rule(8));
  // The key trace takes cells 10 to 15 in the line attribute, and the output file's name follows
  // it in red with ANSI glyphs.
  EXPECT_EQ(attributes(*s, 10), run('-', 16) + run('R', 8) + run('-', 26));
  EXPECT_EQ(glyphs(*s, 11), run(' ', 38) + "too many sh/");
  EXPECT_EQ(attributes(*s, 11), run('-', 38) + run('g', 11) + "v");
  expectOnlyControlRowsWritten(*s);
}

TEST(ControlLines, WideWindowInComMode) {
  auto s = markedScreen(200, 20);
  ASSERT_TRUE(s);
  ControlLineInputs in;
  in.lineAttribute = kLineAttributeActive;
  in.comMode = true;
  in.comPortDigit = '2';
  in.baudRate = 9600;
  // Set together with the dimensions and the checksum to show that com mode draws none of them,
  // neither on the first line nor at the bottom.
  in.natureLetter = 'A';  // the file's fields belong to View mode
  in.longestLine = 10;
  in.lineCount = 10;
  in.crc = CrcDisplay::Done;
  in.serialInput = true;
  in.receivedCount = 42;
  in.follow = FollowMark::Frozen;
  in.ztreeWindowKnown = true;
  in.focusRedirection = true;
  in.focusAfterClick = true;
  in.openMenu = 1;
  in.pressedButton = PressedButton::Close;
  in.shift = in.ctrl = in.alt = true;
  in.scrollLock = in.numLock = in.capsLock = true;
  // Three digits are shown for each coordinate, so 1234 appears as 234.
  in.mouseX = 1234;
  in.mouseY = 7;
  in.lastKeyPrefix = '~';
  in.lastKeyCode = 0x73;
  in.path = "D:\\x.bin";
  drawTopLines(*s, in);
  drawBottomLines(*s, in);

  EXPECT_EQ(glyphs(*s, 0),
            u8"┌Ovra─F<FR>─Com2 9600b──" + rule(159) + "42 CI" + rule(2) + u8"v01+┤_/X├┐");
  // The frozen mark is red, and so is the port digit inside the com field. The reversed cell near
  // the end is the pressed close button.
  EXPECT_EQ(attributes(*s, 0),
            run('=', 6) + run('r', 5) + "=" + "cccrcccccccc" + run('=', 173) + "V==");
  EXPECT_EQ(glyphs(*s, 1), u8"│D:\\x.bin" + run(' ', 190) + u8"│");
  EXPECT_EQ(glyphs(*s, 2), u8"└─File──View──Tool──Help" + rule(158) + "234/007" + u8" ↨#▲↓↓↓~73┘");
  // Menus count from 0, so menu 1 is View in cells 8 to 11. An open menu takes the opposite line
  // attribute: the inactive one in an active window, and the active one in AttributesOfTheMarks.
  EXPECT_EQ(attributes(*s, 2), run('=', 8) + "----" + run('=', 188));
  EXPECT_EQ(glyphs(*s, 18), u8"─OEM─" + rule(195));
  EXPECT_EQ(glyphs(*s, 19), run(' ', 199) + "/");
}

TEST(ControlLines, PictureInAWideWindow) {
  auto s = markedScreen(200, 20);
  ASSERT_TRUE(s);
  ControlLineInputs in;
  in.natureLetter = 'G';
  in.viewTypeLetter = 'G';
  in.pictureWidth = 1920;
  in.pictureHeight = 1080;
  in.zoomPercent = 50;
  in.graphicFormat = "PNG";
  in.crc = CrcDisplay::Done;
  in.crcValue = 0xABCD;
  in.hitsShown = true;
  in.hitCount = 1234567;
  // Longer than the row: the name is cut to the 175 cells between the picture's format and the
  // checksum, so neither is overwritten.
  in.outputFileName = run('o', 300);
  drawTopLines(*s, in);
  drawBottomLines(*s, in);

  // no auxiliary counter for a picture
  EXPECT_EQ(glyphs(*s, 0, 0, 40), u8"┌Ovra─S<no>─View─GG──1,920/1,080" + rule(8));
  EXPECT_EQ(glyphs(*s, 0, 150, 40), rule(40));
  EXPECT_EQ(glyphs(*s, 18), u8"──50%─PNG─" + run('o', 175) + u8"─crc 0000ABCD──");
  EXPECT_EQ(attributes(*s, 18), run('-', 10) + run('R', 175) + run('-', 15));
  EXPECT_EQ(glyphs(*s, 19), run(' ', 189) + "1234567 sh/");
}

// Fields of the first line, cells 0 to 33 and the counter cells, case by case.
TEST(ControlLines, FirstLineFields) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each sets only the
    // inputs its case is about and leaves the others at their defaults.
    void (*set)(ControlLineInputs&);
    std::string start;    // cells 0 to 33
    std::string counter;  // cells cols-24 to cols-13
  } cases[] = {
      {"inspecting",
       [](ControlLineInputs& in) {
         in.inspecting = true;
         in.natureLetter = 'A';
       },
       u8"┌Ovra─S<no>─View─A───Inspecting" + rule(3), rule(12)},
      {"dump shows no dimensions",
       [](ControlLineInputs& in) {
         in.natureLetter = 'D';
         in.viewTypeLetter = 'H';
         in.linesBeforeTop = 5;
       },
       u8"┌Ovra─S<no>─View─DH" + rule(15), rule(8) + "5 b" + rule(1)},
      {"no file", [](ControlLineInputs&) {}, u8"┌Ovra─S<no>─View" + rule(18), rule(12)},
      {"auto-refresh, known ZTree",
       [](ControlLineInputs& in) {
         in.follow = FollowMark::AutoRefresh;
         in.ztreeWindowKnown = true;
       },
       u8"┌Ovra─F<OK>─View" + rule(18), rule(12)},
      {"too many lines above",
       [](ControlLineInputs& in) {
         in.natureLetter = 'F';
         in.viewTypeLetter = 'A';
         in.linesBeforeTop = 100'000'000;
       },
       u8"┌Ovra─S<no>─View─FA──0/0" + rule(10), u8"─#is>10^8 b" + rule(1)},
      {"com port 110 baud, sending",
       [](ControlLineInputs& in) {
         in.comMode = true;
         in.baudRate = 110;
         in.serialOutput = true;
         in.sentCount = 7;
       },
       u8"┌Ovra─S<no>─Com1 110b" + rule(13), rule(8) + "7 CO"},
  };
  for (const Case& c : cases) {
    // A fresh marked screen for each case, so a field that is not drawn shows '?' instead of text
    // left by the case before.
    auto s = markedScreen(75, 40);
    ASSERT_TRUE(s);
    ControlLineInputs in;
    c.set(in);
    drawTopLines(*s, in);
    // A letter that is not set leaves a rule in its cell, as after the 'A' of the inspecting case.
    // From 100,000,000 lines above the top the counter gives way to a fixed text.
    EXPECT_EQ(glyphs(*s, 0, 0, 34), c.start) << c.name;
    EXPECT_EQ(glyphs(*s, 0, 51, 12), c.counter) << c.name;
  }
}

TEST(ControlLines, AttributesOfTheMarks) {
  auto s = markedScreen(75, 40);
  ASSERT_TRUE(s);
  ControlLineInputs in;
  in.follow = FollowMark::AutoRefresh;
  in.pressedButton = PressedButton::Minimize;
  in.openMenu = 3;
  drawTopLines(*s, in);
  EXPECT_EQ(attributes(*s, 0, 5, 2), "-g");
  EXPECT_EQ(attributes(*s, 0, 68, 7), "--v----");
  EXPECT_EQ(attributes(*s, 2, 18, 8), "--====--");
  in.follow = FollowMark::Frozen;
  // Draws over the first result without clearing it, so the green auto-refresh mark has to be
  // replaced by the red one.
  drawTopLines(*s, in);
  EXPECT_EQ(attributes(*s, 0, 5, 2), "-r");
}

TEST(ControlLines, LongPathKeepsItsStartAndItsEnd) {
  // The room is the width less 12 cells: the two borders and ten for the note after the path. At
  // 75 columns that is 63, which start and end fill exactly. A longer path gets (63 - 2) / 2 = 30
  // cells on each side of the cut marks, and the odd cell stays blank, hence 11 blanks and not 10.
  // At 50 columns the room is 38, split 18 and 18.
  const std::string start = "C:" + run('a', 28), end = run('z', 33);
  struct Case {
    int columns;
    std::string path;
    std::string row;
  } cases[] = {
      {75, start + run('m', 39) + end,
       u8"│" + start + u8"►◄" + run('z', 30) + run(' ', 11) + u8"│"},
      {75, start + end, u8"│" + start + end + run(' ', 10) + u8"│"},  // exactly the room
      {50, start + run('m', 341) + end,
       u8"│C:" + run('a', 16) + u8"►◄" + run('z', 18) + run(' ', 10) + u8"│"},
  };
  for (const Case& c : cases) {
    auto s = markedScreen(c.columns, 40);
    ASSERT_TRUE(s);
    ControlLineInputs in;
    in.path = c.path;
    drawTopLines(*s, in);
    EXPECT_EQ(glyphs(*s, 1), c.row) << c.columns << " " << c.path.size();
  }
}

TEST(ControlLines, MoveResizeMode) {
  auto s = markedScreen(50, 12);
  ASSERT_TRUE(s);
  ControlLineInputs in = textFileInputs();
  // The mode replaces the contents of the control rows: four become blank in the line attribute,
  // and the last shows the keys to use. The resize corner remains and is reversed while dragging.
  in.moveResizeMode = true;
  in.resizeDragging = true;
  drawTopLines(*s, in);
  drawBottomLines(*s, in);
  for (int row : {0, 1, 2, 10}) {
    EXPECT_EQ(glyphs(*s, row), run(' ', 50)) << row;
    EXPECT_EQ(attributes(*s, row), run('=', 50)) << row;
  }
  EXPECT_EQ(glyphs(*s, 11), u8"Move ◄►▲▼  Resize ~◄►▲▼  Exit(Enter)" + run(' ', 13) + "/");
  EXPECT_EQ(attributes(*s, 11), run('=', 49) + "V");
}

// With a data entry open its box covers the bottom rows; the character-set tag, or the zoom while
// an output file is set, is drawn over it in red, and the output-file field is left out.
TEST(ControlLines, BottomLinesAroundADataEntry) {
  struct Case {
    bool picture;
    const char* output;
    std::string tag;
  } cases[] = {{false, "", u8"OEM─"},
               {true, "", u8"OEM─"},
               {true, "out.txt", u8"─25%"},
               {false, "out.txt", u8"OEM─"}};
  for (const Case& c : cases) {
    auto s = markedScreen(75, 40);
    ASSERT_TRUE(s);
    ControlLineInputs in;
    in.dataEntryOpen = true;
    in.outputFileName = c.output;
    in.zoomPercent = 25;
    in.graphicFormat = "GIF";
    in.natureLetter = in.viewTypeLetter = c.picture ? 'G' : 'A';
    drawBottomLines(*s, in);
    // The name would start at cell 10; with an entry open there are rules in its place even when
    // an output file is set.
    EXPECT_EQ(glyphs(*s, 38, 10, 20), rule(20)) << c.tag;
    // Stands in for the box, which has to be drawn between the two calls: after the ordinary
    // bottom lines, and before the tag that goes on top of it.
    s->cells.row(38)[0] = {'E', 0x27};  // the entry's box
    for (int col = 1; col < 75; ++col) s->cells.row(38)[col] = {0xC4, 0x27};
    drawBottomLinesOverDataEntry(*s, in);
    EXPECT_EQ(glyphs(*s, 38, 0, 10), "E" + c.tag + (c.picture ? u8"─GIF─" : rule(5))) << c.tag;
    // For a picture the three letters of the format keep the line attribute, while the tag is red
    // like the box around them.
    EXPECT_EQ(attributes(*s, 38, 0, 10), c.picture ? "rrrrrr---r" : "rrrrrrrrrr") << c.tag;
  }
}

TEST(ControlLines, ZoomAndCharsetField) {
  // The view type decides, not the file's nature, which is 'G' in every case: only the 'G' view
  // shows the zoom, and there the character set has no effect. The field is four cells wide, so a
  // two-digit zoom gets a rule in front.
  struct Case {
    char view;
    int zoom;
    bool ansi;
    std::string shown;
  } cases[] = {{'G', 100, false, "100%"},
               {'G', 50, false, u8"─50%"},
               {'G', 12, true, u8"─12%"},
               {'D', 50, false, u8"OEM─"},
               {'A', 100, true, "ANSI"}};
  for (const Case& c : cases) {
    auto s = markedScreen(75, 40);
    ASSERT_TRUE(s);
    ControlLineInputs in;
    in.natureLetter = 'G';
    in.viewTypeLetter = c.view;
    in.zoomPercent = c.zoom;
    in.charsetAnsi = c.ansi;
    drawBottomLines(*s, in);
    EXPECT_EQ(glyphs(*s, 38, 1, 4), c.shown) << c.zoom;
  }
}

}  // namespace
}  // namespace ovra::viewer::screen
