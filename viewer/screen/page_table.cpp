/*
 * Builds the fixed table of help, note and warning pages, with their text and links. sources()
 * writes the pages out as Source values in table order; build() turns each into a PageRecord, and
 * for a page that explains a control-line field it works out the position and has putArrow draw an
 * arrow towards that field. pageTable() runs this once, on its first call, and hands out a const
 * reference to the same vector from then on. A Source carries no page id, so the order of the
 * pushes in sources() is the order callers see.
 */
#include "viewer/screen/page_table.h"

#include <utility>

namespace ovra::viewer::screen {
namespace {

using S = PaneStyleId;
using C = PaneCommand;

// Where a page that explains a control-line field stands: next to the field, pointing at it with
// an arrow glyph. `field` is the field's 0-based column (left anchors) or its distance from the
// right edge (the field lies at column cols - field).
enum class Anchor : uint8_t { None, TopLeft, TopRight, BottomLeft, BottomRight, ScrollBar };

// In ASCII these are control codes; code page 437 draws them as arrows. putArrow writes one into a
// page's text like any other character, so a built page can hold bytes below 0x20, and each of
// them takes one cell.
constexpr char kArrowUp = 0x18, kArrowDown = 0x19, kArrowRight = 0x1A;
// help() gives this row to its pages. build() replaces it only for the bottom anchors, so a
// top-anchored page made by anchored() stays here.
constexpr int8_t kTopRow = 4;       // the first work-area row, 1-based
// Also the smallest field column for which build() uses this start: with field 4 the arrow falls
// on page column 4 - 3 = 1. Field 2 would need page column -1, which is why pages for the leftmost
// fields start further left.
constexpr int kLeftPageColumn = 4;  // 1-based column of pages anchored at the left

// A page as it is written down, before its place is settled. The members up to links go into the
// PageRecord in the same order; anchor and field are instructions for build() and end there.
// help(), the note lambda and the pages written out in sources() fill the struct by position in
// braces, so a new member belongs at the end, with a default, or each of those lists has to
// change.
struct Source {
  // In this table 'h' goes with the Help and AccentsHelp styles and 'w' with Note and Warn. Keep
  // the pair together when a page changes its style.
  char kind;
  // In character cells. build() counts the page as covering the columns from its left edge to left
  // edge + width - 1 when it lines up the arrow and the right end.
  int width;
  // 1-based from the top when positive. Negative values count from the bottom: build() and the
  // note lambda both place a page there by negating a number of rows.
  int8_t row;
  // Positive values are 1-based, so the 0-based left edge is column - 1; negative ones count from
  // the right and give cols + column - 1. For an anchored page the value in the Source has no
  // effect, as with the 0 of the Drag and Page Scroll pages, because build() computes a new one.
  int8_t column;
  PaneStyleId style;
  // A plain pointer, so the characters have to stay valid until build() has run. The pages pass
  // string literals, which last as long as the program.
  const char* title;
  // The text rows, without the title. For an anchored page this is not yet the final text:
  // putArrow may pad a row with spaces or add a row.
  std::vector<std::string> lines;
  // A link is a word and a target, with no position. Each word used below stands in the page's
  // lines exactly as it is spelled in the link: "page 2" of the first FAQ page is in its last row,
  // " More: page 2". Whoever rewords a row should check the links of that page as well.
  std::vector<PageLink> links = {};
  // None keeps row and column as written. With the other values build() computes the column, and
  // for the two bottom anchors the row too.
  Anchor anchor = Anchor::None;
  // Read only for the four corner anchors. A left anchor needs at least 1 here: 0 would give an
  // arrow column of -1, and putArrow uses that number as an index. The smallest value in the table
  // is 2.
  int field = 0;
};

// The arrow goes into the row nearest the field: where that row has a space at the arrow's place,
// or else into a row of its own.
void putArrow(std::vector<std::string>& lines, bool atTop, int column, char arrow) {
  // A top page looks at its first row and a bottom page at its last, the one that faces the field.
  // The scroll-bar page comes with atTop set and uses its first row. A page without text has no
  // row to look at, hence the null pointer.
  std::string* row = lines.empty() ? nullptr : atTop ? &lines.front() : &lines.back();
  // A row that ends before the arrow's column counts as free, because the gap can be padded. An
  // empty first or last row always passes that way, but a text row can too: the first row of the
  // Drag page has 42 characters, 0 to 41, and its arrow goes to column 42 right behind them.
  if (!row || (int(row->size()) > column && (*row)[size_t(column)] != ' ')) {
    // Only a page without text or an occupied cell leads here. The new row goes outside the text,
    // before the first row or after the last, so no word is overwritten and the page grows by one
    // row.
    lines.insert(atTop ? lines.begin() : lines.end(), std::string());
    // insert() may move the strings to new storage, which would leave the old pointer dangling,
    // and the row wanted is now the new one. Both reasons call for looking it up again.
    row = atTop ? &lines.front() : &lines.back();
  }
  // Pads with spaces just far enough for the arrow to become the last character. In File Nature
  // the empty first row turns into 14 spaces and the arrow, 15 characters in all. A row that
  // already reaches past the column keeps its length.
  if (int(row->size()) <= column) row->resize(size_t(column) + 1, ' ');
  (*row)[size_t(column)] = arrow;
}

// Takes the Source by value, so its text can be moved into the record instead of copied. An
// anchored page is then finished in a fixed order: the column together with the arrow's place in
// the page, next the arrow itself, and last the row of a bottom page, since the arrow may have
// added a text row.
PageRecord build(Source s) {
  // The row and column copied here are final only for a page without an anchor. From this point on
  // the text is in p.lines; s.lines and s.links have been moved from, so the code below reads only
  // the plain members of s.
  PageRecord p{s.kind, s.width, s.row, s.column, s.style, s.title, std::move(s.lines),
               std::move(s.links)};
  if (s.anchor == Anchor::None) return p;
  // ScrollBar counts as top: its arrow goes into the first row and the row from the Source stands,
  // which is how Page Scroll keeps its row 6.
  const bool top = s.anchor == Anchor::TopLeft || s.anchor == Anchor::TopRight ||
                   s.anchor == Anchor::ScrollBar;
  int arrowColumn = 0;
  switch (s.anchor) {
    // Fields from column 4 on share one page column; the nearer ones use column 2, so the arrow
    // still falls inside the page. The right side is not checked here: the arrow's column has to
    // stay below the width, as in Dimensions, where field 22 gives 22 - 3 = 19 of 40 cells.
    case Anchor::TopLeft:
    case Anchor::BottomLeft: {
      // left = column - 1; the arrow stands at the field's column.
      p.column = int8_t(s.field >= kLeftPageColumn ? kLeftPageColumn : 2);
      // p.column - 1 is the page's 0-based left edge, so the difference is the field's column as
      // counted inside the page. File Nature has field 17 and left edge 3, which puts the arrow at
      // 14; About Ovra has field 2 and left edge 1, which puts it at 1.
      arrowColumn = s.field - (p.column - 1);
      break;
    }
    // These pages are placed from the right edge, so the arrow keeps to its field at whatever
    // width the window has. From field 3 on, the arrow is the page's next-to-last cell. For field
    // 2 it has to be the last cell, or the page would run into the window's last column.
    case Anchor::TopRight:
    case Anchor::BottomRight:
      // left = cols + column - 1, so the arrow at page column a stands at cols + column - 1 + a;
      // the page ends on the second-to-last column at most.
      arrowColumn = s.field >= 3 ? s.width - 2 : s.width - 1;
      // Solves cols + column - 1 + arrowColumn = cols - field for column, and cols drops out. Last
      // key pressed has width 44 and field 3, so the arrow is at 42 and the column is 1 - 3 - 42 =
      // -44. In 80 columns the page then covers 35 to 78 and the arrow stands at 77, which is 80 -
      // 3. The result has to fit an int8_t.
      p.column = int8_t(1 - s.field - arrowColumn);
      break;
    case Anchor::ScrollBar:
      // The arrow takes the page's last cell, the one nearest the bar. The first row of Page
      // Scroll has 40 characters, so at width 42 putArrow pads it by one space and sets the arrow
      // at column 41.
      arrowColumn = s.width - 1;
      // Puts the left edge at cols - width - 1 and the last cell at cols - 2, so the window's last
      // column stays free. Page Scroll, 42 cells wide, covers 37 to 78 in a window of 80 columns.
      p.column = int8_t(-s.width);
      break;
    // Already dealt with by the early return above. With this label the switch names every
    // enumerator, so a compiler can warn when an anchor is added without a case of its own.
    case Anchor::None: break;
  }
  // The scroll bar is tested first because it also counts as top and would otherwise get the up
  // arrow.
  putArrow(p.lines, top, arrowColumn,
           s.anchor == Anchor::ScrollBar ? kArrowRight : top ? kArrowUp : kArrowDown);
  // Comes after putArrow, so that a row it added is already in p.lines when height() is called.
  // The negative row ties the page to the bottom of the screen, so a bottom page can gain or lose
  // text without a position to correct by hand. An int8_t reaches down to -128, which bounds the
  // height.
  if (!top) p.row = int8_t(-p.height());
  return p;
}

// The common form of a help page: 'h', the Help style, the top row and no anchor. It returns a
// Source and not a finished record, so that anchored() can still add its two values before build()
// runs. A help page that needs another style, another row, or links along with an anchor is
// written out as a Source instead.
Source help(int width, const char* title, std::vector<std::string> lines,
            std::vector<PageLink> links = {}) {
  // Wide pages start on the second column, so they are whole at the narrowest window.
  const int8_t column = width > 46 ? 2 : 3;
  // The Window Resize page gives 50 columns as the smallest window: there a 48-cell page from
  // column 2 ends on column 49, and a 46-cell page from column 3 on column 48. The list stops
  // before anchor and field, which keep their defaults.
  return {'h', width, kTopRow, column, S::Help, title, std::move(lines), std::move(links)};
}
// Makes a help page that points at a field. The texts passed in follow a rule: for a top anchor
// they begin with an empty row, for a bottom anchor they end with one, and that row takes the
// arrow. Without it the arrow of File Nature, at column 14, would land in the space after "of" in
// the first sentence. Links have no parameter here, so Drag, Minimize & Close, which has both a
// link and an anchor, is written out in full.
Source anchored(Anchor anchor, int field, int width, const char* title,
                std::vector<std::string> lines) {
  // The vector is handed on by move, here and in help(), so the rows are copied just once, when
  // the braced list in sources() fills the vector. The column that help() chooses does not survive
  // build(), but its row does for the top anchors.
  Source s = help(width, title, std::move(lines));
  s.anchor = anchor;
  s.field = field;
  return s;
}
// The page is named by its PageId and not by its title, so a title can be reworded without
// touching the links that lead to it.
PageLink toPage(const char* word, PageId page) { return {word, PaneTarget::toPage(page)}; }
// For words that run something instead of opening a page: Annoy, deactivate and the three answers
// to the output-file question. The command is only recorded here; nothing runs while the table is
// built.
PageLink toCommand(const char* word, PaneCommand c) { return {word, PaneTarget::toCommand(c)}; }

// Writes out every page in table order. A page put in or taken out shifts the index of all the
// pages after it, so the place of a push matters as much as its text. Nothing here wraps or cuts
// text: each string is one row, broken by hand to suit the width given with it, and a width that
// changes calls for a look at the rows.
std::vector<Source> sources() {
  using A = Anchor;
  // In the texts below a doubled backslash is one character on screen. The escape \x takes in all
  // the hex digits that follow it, so \xE9 is followed by a comma and \xF1 by = or >; a digit or a
  // letter from a to f right behind it would be read as part of the code. Each such code is a
  // single byte and counts as one cell when putArrow looks for its column.
  std::vector<Source> t;
  // Makes room in advance, so that the pushes below need not move the earlier pages to new
  // storage. It sets no limit: a page beyond kPageCount would still be stored.
  t.reserve(kPageCount);
  // General:
  t.push_back(help(46, "General:",
                   {" Ovra shows the file under ZTree's highlight",
                    " bar: text, Dump, Hex or picture, its size",
                    " and its CRC-32. Move ZTree's bar and Ovra",
                    " follows. All commands are Sh/Ctrl-keys (hold",
                    " Shift and Ctrl, press the key); ZTree passes",
                    " them on, so they work in both windows.",
                    " F1 lists the keys, F2 the Y commands.",
                    " Right-click any field of the top and bottom",
                    " lines to read what it shows. A left click on",
                    " a pane closes it; Sh/Ctrl-Enter closes the",
                    " top pane. The Help menu lists every page.",
                    " Mouse and keyboard focus: see Mouse/Focus.",
                    " New here? Read Beginners first."},
                   {toPage("Mouse/Focus", PageId::MouseFocus),
                    toPage("Beginners", PageId::Beginners)}));
  // File Nature:
  t.push_back(anchored(A::TopLeft, 17, 42, "File Nature:",
                       {"",
                        " The nature of the selected file, decided",
                        " from its first 2,002 bytes:",
                        "  A  text with lines of any length",
                        "  F  text with lines of one length",
                        "  a  text whose lines are being counted",
                        "  D  binary data, shown as Dump",
                        "  G  a picture",
                        " Unicode, MS Word and HTML files are",
                        " translated to text first."}));
  // About Ovra:
  t.push_back(anchored(A::TopLeft, 2, 46, "About Ovra:",
                       {"",
                        " Ovra: a viewer and file tool beside ZTree.",
                        " It shows the highlighted file as ASCII text,",
                        " Dump, Hex or picture with its CRC-32, runs",
                        " the Y commands typed in ZTree (search,",
                        " replace, sort, split, join, output file,",
                        " programs, slide show), talks to a COM port",
                        " and plays WAV and MP3 files.",
                        " Beside Ovra.exe it writes its companions",
                        " Ovwd.exe (watchdog) and Ovsd.exe (sound).",
                        " F1: the keys.  F2: the Y commands."}));
  // Colors:
  t.push_back(help(46, "Colors:",
                   {" Four color schemes: Default Color, Beige,",
                    " Light Gray and Light Blue. Sh/Ctrl-F10 steps",
                    " to the next one; the View menu picks one.",
                    " The choice is kept in Ovra.ini.",
                    " Schemes 2 to 4 can be replaced by the file",
                    " Ovra.clr beside Ovra.exe: either 768 bytes",
                    " of raw colors, or a text of 3,000 bytes or",
                    " more with 96 lines of eight 3-digit values",
                    " (blue, green, red, alpha of the text, then",
                    " of the background; four 000 are see-through).",
                    " A text that begins with \"zt\" makes the",
                    " Default Color scheme follow ZTree's colors."}));
  // Last key pressed:
  t.push_back(anchored(A::TopRight, 3, 44, "Last key pressed:",
                       {"",
                        " The last key as its command code in hex,",
                        " after a mark telling where it came from:",
                        "  space  a key pressed in Ovra",
                        "  ^      a Ctrl key pressed in Ovra",
                        "  ~      an Alt key pressed in Ovra",
                        "  '      a Ctrl key passed on by ZTree",
                        "  \"      an Alt key passed on by ZTree"}));
  // Focus Redirection:
  t.push_back(anchored(A::TopLeft, 8, 44, "Focus Redirection:",
                       {"",
                        " <FR> redirection on: after a click in Ovra",
                        "      the keyboard focus returns to ZTree.",
                        " <OK> a ZTree window is known, redirection",
                        "      is off: Ovra keeps the focus.",
                        " <no> no ZTree window is known.",
                        " Shown red while Ovra holds the focus.",
                        " Sh/Ctrl-F9 or a click here switches it; the",
                        " choice is kept in Ovra.ini. While a data",
                        " entry line is open it cannot be switched."}));
  // Notes & Tips:
  t.push_back(help(46, "Notes & Tips:",
                   {" - Only one Ovra runs per folder; copy it to",
                    "   another folder for a second ZTree.",
                    " - Sh/Ctrl-F freezes the view while you move",
                    "   around in ZTree; again to catch up.",
                    " - Sh/Ctrl-3 watches a growing log file.",
                    " - Sh/Ctrl-8 stops the sliding beside ZTree.",
                    " - Sh/Ctrl-F5 saves window, font and colors",
                    "   to Ovra.ini; they are saved at exit too.",
                    " - Sh/Ctrl-F8 swaps to the second window",
                    "   place and size, and back.",
                    " - Text files are read for at most",
                    "   10,000,383 lines."}));
  // Drag, Minimize & Close:
  t.push_back(Source{'h', 44, kTopRow, 0, S::Help, "Drag, Minimize & Close:",
                     {" The buttons at the right of the top line:",
                      "  _  minimize (Sh/Ctrl-Backspace restores)",
                      "  /  alternate window place (Sh/Ctrl-F8)",
                      "  X  close Ovra, saving its settings",
                      " A button acts when the mouse button is",
                      " released over it.",
                      " Drag the window by its edges, by the top",
                      " margin or by the empty middle of the top",
                      " lines. See also Maximize/Restore."},
                     {toPage("Maximize/Restore", PageId::MaximizeRestore)}, A::TopRight, 5});
  // Sync Status:
  t.push_back(anchored(A::TopLeft, 6, 44, "Sync Status:",
                       {"",
                        " Z  following a ZTree instance",
                        " S  standing alone, no ZTree claimed",
                        " F  red: frozen, the view stays put",
                        " F  green: auto-refresh (Sh/Ctrl-3)",
                        " Sh/Ctrl-F or a click here freezes and",
                        " unfreezes; unfreezing catches up with",
                        " the file under ZTree's bar."}));
  // Cyclic Redundancy Check:
  t.push_back(anchored(A::BottomRight, 8, 43, "Cyclic Redundancy Check:",
                       {" The CRC-32 of the whole selected file,",
                        " computed in the background: crc... while",
                        " it runs, then 8 hex digits.",
                        " Sh/Ctrl-= remembers the value shown; a",
                        " file with the same CRC then shows \"=\"",
                        " before its value.",
                        ""}));
  // Display Mode:
  t.push_back(anchored(A::TopLeft, 13, 44, "Display Mode:",
                       {"",
                        " View  files are shown; beside it the",
                        "       nature and the view letters.",
                        " Com   the COM port screen, with the port",
                        "       digit and the speed, e.g. Com1 9600b.",
                        " Sh/Ctrl-F7 or a click here switches between",
                        " View and Com mode; the mode is kept in",
                        " Ovra.ini."}));
  // Selected File:
  t.push_back(anchored(A::TopLeft, 3, 46, "Selected File:",
                       {"",
                        " The full path of the file under ZTree's",
                        " highlight bar. A long path keeps its start",
                        " and its end around two small arrows.",
                        " Sh/Ctrl-\\ opens the View File line: type a",
                        " path there to show any file."}));
  // Page Scroll:
  t.push_back(Source{'h', 42, 6, 0, S::Help, "Page Scroll:",
                     {" The bar in the right margin shows which",
                      " part of the file is on screen.",
                      " Click on it to jump there, or drag it.",
                      " Drag the text up or down with the left",
                      " button, or turn the mouse wheel: 3 lines",
                      " a step, a page with Shift. Keys: Up,",
                      " Down, PgUp, PgDn, Home, End and Num- /",
                      " Num+ for 10,000 lines (Sh/Ctrl held)."},
                     {}, A::ScrollBar, 0});
  // Dimensions:
  t.push_back(anchored(A::TopLeft, 22, 40, "Dimensions:",
                       {"",
                        " Text: the longest line / the lines.",
                        " Picture: width / height in pixels.",
                        " Dump: nothing.",
                        " \"Inspecting\" while the nature of the",
                        " file is being decided."}));
  // Auxiliary Counter:
  t.push_back(anchored(A::TopRight, 16, 34, "Auxiliary Counter:",
                       {"",
                        " The lines above the first one",
                        " shown. In Com mode: characters",
                        " received (CI) or sent (CO)."}));
  // Zoom/CharSet:
  t.push_back(anchored(A::BottomLeft, 2, 44, "Zoom/CharSet:",
                       {" OEM or ANSI: the character set the text",
                        " is drawn in. Sh/Ctrl-X or a click here",
                        " swaps them; the choice is kept in Ovra.ini.",
                        " With a picture: its zoom, 100, 50, 25 or",
                        " 12%. Sh/Ctrl-PgUp and PgDn (or the wheel)",
                        " zoom in and out.",
                        ""}));
  // The Program Menus:
  t.push_back(anchored(A::TopLeft, 3, 46, "The Program Menus:",
                       {"",
                        " File, View, Tool and Help. Click a title to",
                        " open its menu; move along the bar to switch",
                        " menus. An item runs when the left button is",
                        " released over it. The keys at the right",
                        " do the same with Sh/Ctrl (~ means Alt).",
                        " A mark shows the active choice. Click",
                        " outside a menu or press Sh/Ctrl-Enter to",
                        " close it."}));
  // Graphic format:
  t.push_back(anchored(A::BottomLeft, 7, 44, "Graphic format:",
                       {" The format of the picture shown, read from",
                        " the file's first bytes: JPG, PNG, GIF, ICO,",
                        " CUR, TGA, EMF, WMF or BMP.",
                        ""}));
  // Output Filename:
  t.push_back(anchored(A::BottomLeft, 12, 44, "Output Filename:",
                       {" The output file, in red: Qjoin and the COM",
                        " capture append to it. Qoutp sets it. A",
                        " click here or Sh/Ctrl-Tab clears it; when",
                        " none is set they offer a choice or the",
                        " Out.Fname line. It disappears when the file",
                        " is deleted or moved.",
                        ""}));
  // Window Resize:
  t.push_back(anchored(A::BottomRight, 2, 46, "Window Resize:",
                       {" Drag the lower right corner to resize the",
                        " window: 50 to 200 columns, 12 to 124 rows.",
                        " From the keyboard: Sh/Ctrl-/, then Sh/Ctrl",
                        " with the arrows moves the window; pressed in",
                        " ZTree, Sh/Ctrl/Alt with the arrows resizes",
                        " it. Sh/Ctrl-Enter ends. The size is kept in",
                        " Ovra.ini.",
                        ""}));
  // Keyboard Locks:
  t.push_back(anchored(A::TopRight, 9, 42, "Keyboard Locks:",
                       {"",
                        " Three marks, \"-\" when off:",
                        " Scroll Lock, Num Lock (#), Caps Lock.",
                        " Caps Lock swaps the case of letters",
                        " typed in the data entry line."}));
  // Keyboard Status:
  t.push_back(anchored(A::TopRight, 6, 44, "Keyboard Status:",
                       {"",
                        " Shift, Ctrl and Alt as they are held now",
                        " (\"-\" when up). A command needs Shift and",
                        " Ctrl held together."}));
  // Mouse/Focus:
  t.push_back(help(46, "Mouse/Focus:",
                   {" A click in Ovra runs the field under the",
                    " mouse; the cursor's shape tells what a click",
                    " would do. A right click explains the field.",
                    " With focus redirection (<FR>, Sh/Ctrl-F9) the",
                    " keyboard focus returns to ZTree after each",
                    " click, so you go on typing in ZTree. Without",
                    " it Ovra keeps the focus; its Sh/Ctrl-keys",
                    " work in both windows either way.",
                    " The mouse wheel scrolls or zooms while the",
                    " mouse is over Ovra."}));
  // Mouse coordinates:
  t.push_back(anchored(A::TopRight, 15, 36, "Mouse coordinates:",
                       {"",
                        " Where the mouse is in the work",
                        " area: column / row of the text, or",
                        " x / y in pixels over a picture."}));
  // Playing Wave & Mp3 files:
  t.push_back(help(46, "Playing Wave & Mp3 files:",
                   {" Select a WAV or MP3 file in ZTree and tap",
                    " the right Ctrl key (press and release it",
                    " quickly), or use Tool, Play WAV/MP3.",
                    " Ovra hands the sound to its player Ovsd.exe",
                    " and goes on working. Another tap restarts,",
                    " Sh/Ctrl-Del stops the sound."}));
  // The COMM ports:
  t.push_back(help(46, "The COMM ports:",
                   {" Com mode (Sh/Ctrl-F7) shows what arrives at",
                    " a COM port: 8 data bits, no parity, 1 stop",
                    " bit, no handshake, 110 to 115,200 bit/s.",
                    " Sh/Ctrl-F6  choose the port (1 to 8)",
                    " Sh/Ctrl-, and .  lower and raise the speed",
                    " Sh/Ctrl-I  capture input into the output",
                    "            file (Dump.dat when none is set)",
                    " Sh/Ctrl-O  send the selected file",
                    " Sh/Ctrl-Del  clear the Com screen",
                    " /ca124 on the command line tries COM1, COM2",
                    " and COM4 at start."}));
  // Maximize/Restore:
  t.push_back(help(46, "Maximize/Restore:",
                   {" Ovra has no maximize: its size is set in",
                    " character cells. Sh/Ctrl-F8 or the \"/\"",
                    " button swaps between two window places and",
                    " sizes; both are kept in Ovra.ini.",
                    " \"_\" minimizes; Sh/Ctrl-Backspace minimizes",
                    " and restores."}));
  // Data Entry:
  t.push_back(help(46, "Data Entry:",
                   {" Some commands ask for a text on the red line",
                    " at the bottom. While it is open keys type as",
                    " usual, without Sh/Ctrl:",
                    "  Enter confirm         Esc cancel",
                    "  Ins   insert/overwrite",
                    "  Up/Down  the last three entries",
                    "  Home End Left Right Backspace Del",
                    "  Ctrl-Tab  clear to the end",
                    " Sh/Ctrl-Enter also cancels. Letters with",
                    " accents: see Floating accents."},
                   {toPage("Floating accents", PageId::FloatingAccents)}));
  // Search Hits:
  t.push_back(anchored(A::BottomRight, 6, 44, "Search Hits:",
                       {" The number of hits of the last Qsear with",
                        " mode s, which are highlighted in the text.",
                        " Sh/Ctrl-Space moves to the next hit.",
                        ""}));
  // Floating accents:
  t.push_back(Source{'h', 46, kTopRow, 3, S::AccentsHelp, "Floating accents:",
                     {" In the data entry line an accent key sets",
                      " an accent for the next letter:",
                      "  Ctrl-, Ctrl-' Ctrl-` Ctrl-;  give , ' ` :",
                      "  Sh/Ctrl-2  Sh/Ctrl-6  Sh/Ctrl-`  give @ ^ ~",
                      " Ctrl-' then e types \xE9, Ctrl-, then c \xE7.",
                      " F12 and three decimal digits type any code,",
                      " Ctrl-F12 and two hex digits too.",
                      " Annoy: click here and this page no longer",
                      " opens by itself."},
                     {toCommand("Annoy", C::SilenceAccentsPage)}});
  // None of Those!
  t.push_back(help(46, "None of Those!",
                   {" Nothing in the Help menu fits? Right-click",
                    " the field in question: every field of the",
                    " top and bottom lines has its own page.",
                    " F1 lists every key, F2 the Y commands.",
                    " The FAQs answer the usual questions."}));
  // Frequently Asked Questions:  page 1
  t.push_back(help(46, "Frequently Asked Questions:  page 1",
                   {" Ovra shows nothing?",
                    "  It needs ZTree running (title ZTreeWin),",
                    "  or /zd with ZTree's folder. Move the bar.",
                    " The view does not follow ZTree?",
                    "  Frozen (red F): press Sh/Ctrl-F.",
                    " A second Ovra will not start?",
                    "  One per folder: use another folder.",
                    " The keys do nothing?",
                    "  Hold Shift and Ctrl together.",
                    " More: page 2"},
                   {toPage("page 2", PageId::Faq2)}));
  // Frequently Asked Questions:  page 2
  t.push_back(help(46, "Frequently Asked Questions:  page 2",
                   {" The window jumps aside?",
                    "  It slides away from ZTree's busy part;",
                    "  Sh/Ctrl-8 or /ns stops that.",
                    " Characters look wrong?",
                    "  Sh/Ctrl-X swaps OEM and ANSI.",
                    " A picture shows as Dump?",
                    "  It could not be decoded, or it was",
                    "  marked damaged by the watchdog.",
                    " More: page 3"},
                   {toPage("page 3", PageId::Faq3)}));
  // Frequently Asked Questions:  page 3
  t.push_back(help(46, "Frequently Asked Questions:  page 3",
                   {" Settings lost?",
                    "  They are saved at exit and by Sh/Ctrl-F5",
                    "  into Ovra.ini; delete it for the defaults.",
                    " Colors look odd?",
                    "  Sh/Ctrl-F10 steps through the schemes;",
                    "  Ovra.clr may have changed them.",
                    " Auto-refresh refuses?",
                    "  It works for files up to 491,520 bytes."}));
  // Changing the Fonts:
  t.push_back(help(46, "Changing the Fonts:",
                   {" Eight fonts, from 4 x 6 to 12 x 20 pixels:",
                    " Sh/Ctrl-] bigger, Sh/Ctrl-[ smaller, or the",
                    " View menu. The window keeps its columns and",
                    " rows; the font is kept in Ovra.ini.",
                    " The glyphs come from Ovra.ovf beside",
                    " Ovra.exe: without it only colors show."}));
  // Transformations:
  t.push_back(help(46, "Transformations:",
                   {" Y commands change or examine the highlighted",
                    " file. Type them at ZTree's Y prompt (Ctrl-Y",
                    " for the tagged files), or in Ovra with",
                    " Sh/Ctrl-S, R, T or P. ZTree is told the",
                    " result and tags, untags or keeps the file.",
                    " Qsear & Qrepl",
                    " Qoutp/Qspli/Qjoin/Qslid",
                    " Qsort/Qcode"},
                   {toPage("Qsear & Qrepl", PageId::YSearchReplace),
                    toPage("Qoutp/Qspli/Qjoin/Qslid", PageId::YOutputSplitJoinSlide),
                    toPage("Qsort/Qcode", PageId::YSortCode)}));
  // Beginners, Please read carefully:
  t.push_back(help(46, "Beginners, Please read carefully:",
                   {" Ovra works beside ZTree: start ZTree, then",
                    " Ovra, and move ZTree's highlight bar.",
                    " Every command is a Sh/Ctrl-key: hold Shift",
                    " AND Ctrl, then press the key. F1 lists them;",
                    " they work in ZTree's window too.",
                    " Right-click any field for its help; a left",
                    " click on a pane closes it.",
                    " Close Ovra with Alt-F4 or the X button.",
                    " This page opens at every start until you",
                    " click: deactivate"},
                   {toCommand("deactivate", C::DeactivateBeginners)}));
  // Keyboard Commands:
  t.push_back(help(47, "Keyboard Commands:",
                   {" Hold Shift and Ctrl, then press the key:",
                    " Enter  close the top pane, end auto-refresh",
                    " F1 keys   F2 Y commands   F9 focus redirect.",
                    " F3 load Ovra.ini   F5 save Ovra.ini",
                    " F6 COM port   F7 View/Com   F8 other window",
                    " F10 colors   F12 original/translated text",
                    " A D H G  as ASCII, Dump, Hex, picture",
                    " Up Down PgUp PgDn Home End  move",
                    " Num- Num+  10,000 lines   Left Right  shift",
                    " Space next hit   = remember the CRC",
                    " [ ] font   X OEM/ANSI   F freeze",
                    " 3 auto-refresh   8 no sliding",
                    " 4 5 priority down/up   Backspace minimize",
                    " / move & resize with the arrows",
                    " \\ view a path   Tab output file",
                    " S R T P  search, replace, sort, split",
                    " I O  COM capture, send   , . speed",
                    " Del  stop sound (Com: clear the screen)",
                    " Picture: PgUp PgDn zoom, arrows pan",
                    " Alt-F4 closes Ovra and saves its settings."}));
  // View type:
  t.push_back(anchored(A::TopLeft, 18, 44, "View type:",
                       {"",
                        " How the file is shown:",
                        "  A  ASCII text        Sh/Ctrl-A",
                        "  D  Dump              Sh/Ctrl-D",
                        "  H  Hex               Sh/Ctrl-H",
                        "  G  picture           Sh/Ctrl-G",
                        " A click here steps to the next view",
                        " the file allows."}));
  // Graphic Images:
  t.push_back(help(46, "Graphic Images:",
                   {" Pictures are recognised by their first",
                    " bytes: PNG, TGA and BMP are decoded by Ovra,",
                    " JPG, GIF, ICO, CUR, EMF and WMF by Windows.",
                    " A big picture starts zoomed out to fit.",
                    " Sh/Ctrl-PgUp/PgDn or the wheel: zoom 100, 50,",
                    " 25, 12%. Sh/Ctrl-arrows or a drag: pan.",
                    " A picture that hangs the loader is marked",
                    " damaged by the watchdog and shown as Dump."}));
  // The Sh/CTrl-key configuration:
  t.push_back(help(46, "The Sh/CTrl-key configuration:",
                   {" ZTree passes every Sh/Ctrl key pressed in it",
                    " to Ovra, so Ovra's commands work while ZTree",
                    " has the focus. Plain, Shift and Ctrl keys",
                    " alone stay ZTree's. Keys are read as on a US",
                    " keyboard. An Alt key from ZTree: ~F4 closes",
                    " Ovra, ~Enter closes the top pane."}));
  // New Version:
  t.push_back(anchored(A::TopRight, 9, 42, "New Version:",
                       {"",
                        " The build of this Ovra. A fourth mark",
                        " shows while Shift, Ctrl and Alt are",
                        " all held."}));
  // File Format information:
  t.push_back(anchored(A::TopRight, 6, 44, "File Format information:",
                       {"",
                        " (Unicode), (MS Word), (WebHTML): the file",
                        " is shown translated into plain text.",
                        " Sh/Ctrl-F12 or a click here shows the",
                        " file's own bytes instead, and back."}));
  // Message Links:
  t.push_back(help(46, "Message Links:",
                   {" Help, Note and Warn panes lie over the text.",
                    " Words in the frame color are links: a click",
                    " opens another page or runs a command. A",
                    " click elsewhere in a pane closes it;",
                    " Sh/Ctrl-Enter closes the top one."}));
  // The CmdLine Switches:
  t.push_back(help(46, "The CmdLine Switches:",
                   {" /zd<folder>  ZTree's folder",
                    " /rm<pairs>   remote: remap drives, e.g.",
                    "              /rmCV,DW (C: read as V:)",
                    " /ca<digits>  COM ports tried at start",
                    " /qz          quit together with ZTree",
                    " /ir          rename damaged pictures",
                    " /ns          no sliding",
                    " /nb          never sent to the back",
                    " /mi          start minimized",
                    " /pu          normal priority"}));
  // Y commands - Qsear & Qrepl:
  t.push_back(help(47, "Y commands - Qsear & Qrepl:",
                   {" Qsear,mode,case,argument,",
                    "  mode t: tag the file when found",
                    "  mode s: show the hits (Sh/Ctrl-Space next)",
                    "  case y exact, o/O ignore case, a/A ANSI",
                    " Qrepl,case,argfrm,argto,",
                    "  writes the result to file.sar",
                    " Escapes: \\c CR \\l LF \\t Tab \\, comma",
                    " \\x7E a hex code; \\d \\h \\s \\b classes."}));
  // Y commands - Qoutp/Qspli/Qjoin/Qslid:
  t.push_back(help(48, "Y commands - Qoutp/Qspli/Qjoin/Qslid:",
                   {" Qoutp,name  the output file (<?> the",
                    "             highlighted file)",
                    " Qspli,kind,count,name  split into pieces",
                    "  of count lines (b: bytes); name holds a",
                    "  counter such as :00:",
                    " Qjoin,  append the file to the output file",
                    " Qslid,u,delay  with Ctrl-Y: a slide show",
                    "  of the tagged files, delay in ticks"}));
  // Y commands - Qsort/Qcode:
  t.push_back(help(46, "Y commands - Qsort/Qcode:",
                   {" Qsort,a,a1,start,length  sort text lines",
                    "  a/d order, table 1 OEM, 2 ANSI",
                    " Qsort,b,size,a0,start,length  records",
                    "  unit 0 byte, 1 word, 2 dword, 3 qword",
                    "  result: file.srt; tables in Ovra.stb",
                    " Qcode,x,program %1  run a program on the",
                    "  file (x: do not wait); Qcode,f uses",
                    "  Ovra.fmt and writes file.fmt"}));
  // Automatic On-Top & Priority:
  t.push_back(help(46, "Automatic On-Top & Priority:",
                   {" Ovra stays on top while ZTree or Ovra is",
                    " active and goes to the back when you work",
                    " elsewhere (/nb: it only leaves the top).",
                    " It slides aside while ZTree uses the part of",
                    " its window under Ovra (Sh/Ctrl-8 or /ns",
                    " stops that). It runs below normal priority;",
                    " Sh/Ctrl-5 raises it, Sh/Ctrl-4 lowers it."}));
  // Mouse cursors:
  t.push_back(help(46, "Mouse cursors:",
                   {" arrow         nothing to click",
                    " arrow + ?     right-click for help",
                    " hand          opens a page or a menu",
                    " hand + C      runs a command",
                    " four arrows   drag to move the window",
                    " corner arrows drag to resize",
                    " up arrow      the scroll bar",
                    " crossed circle  Ovra is slid aside",
                    " crosshair     while the right button drags"}));
  // Auto-refresh the display:
  t.push_back(help(46, "Auto-refresh the display:",
                   {" Sh/Ctrl-3 keeps the file shown and reads it",
                    " again every 35 ticks, at the same place and",
                    " view: watch a log file grow. The sync field",
                    " shows a green F. Sh/Ctrl-3 or Sh/Ctrl-Enter",
                    " ends it. Only for files of at most 491,520",
                    " bytes."}));
  // Help pane not implemented yet:
  t.push_back(help(42, "Help pane not implemented yet:",
                   {" This subject has no page of its own yet.",
                    " F1 lists the keys, F2 the Y commands."}));
  // Writing Ovra: (the note cell)
  {
    // This note needs an arrow to its cell, which the note lambda below cannot give, so it starts
    // as an anchored help page. With width 46 and field 3 the arrow is at page column 44 and the
    // column becomes 1 - 3 - 44 = -46. The empty last row is there for the down arrow.
    Source s = anchored(A::BottomRight, 3, 46, "Writing Ovra:",
                        {" Ovra never writes the file it shows. It",
                         " writes beside Ovra.exe: Ovra.ini, Ovra.flg,",
                         " Ovra.wdw, zbar.dat, Ovwd.exe, Ovsd.exe and",
                         " a1.dat; in ZTree's folder ztr.flg and",
                         " zbar.dat. Y commands write new files next",
                         " to the file: .sar, .srt, .fmt, pieces.",
                         ""});
    // anchored() has filled in 'h' and the Help style. Both are changed before the push, so the
    // page agrees with the other notes; its anchor and field stay as they are for build().
    s.kind = 'w';
    s.style = S::Note;
    // The Source is not used again, so its text is moved into the table. The block around it keeps
    // the name s out of the rest of the function.
    t.push_back(std::move(s));
  }
  // Makes the notes on the command lines: 'w', the Note style, page column 2 and no anchor, so
  // build() passes the place on unchanged. The rows are lined up by counting characters. In Search
  // & Replace the second and third | stand over argfrm and argto in the row below, so a change to
  // either row means checking the other.
  auto note = [](int width, const char* title, std::vector<std::string> lines) {
    // One more than the number of text rows, counted from the bottom: the 13 rows of Sort give
    // -14, the 7 of File Split give -8. The place follows the text, so a row can be added without
    // correcting a number. The size is made an int before the minus, which keeps the arithmetic
    // signed.
    const int8_t aboveTheBottom = int8_t(-int(lines.size()) - 1);
    // The row was worked out above while lines still held its text; here the text is moved away.
    // The int8_t type of that row matters as well, because braces refuse a plain int variable as a
    // narrowing conversion.
    return Source{'w', width, aboveTheBottom, 2, S::Note, title, std::move(lines)};
  };
  // Search & Replace:
  t.push_back(note(48, "Search & Replace:",
                   {" Specific Esc sequences:",
                    "\\c=CR \\l=LF \\f=FF \\t=Tab \\\\=\\ \\,=, \\.=. \\x7E=Hex",
                    " Generic Esc sequences:",
                    "\\.=Char \\b=WordDelim \\s=Space \\d=Decimal \\h=Hexa",
                    " Do not use generic Esc sequences in \"argto\".",
                    " Special \"\\o\" in argto, extracts matching parts.",
                    " y = Full case sensitive",
                    " o = Case Insensitive but (\xF1><n)",
                    " O = Full case Insensitive (\xF1=n)",
                    " (Use \"a\" or \"A\" for ANSI)",
                    "      |    |      |",
                    " Qrepl,c,argfrm,argto,"}));
  // Search:
  t.push_back(note(48, "Search:",
                   {" Specific Esc sequences:",
                    "\\c=CR \\l=LF \\f=FF \\t=Tab \\\\=\\ \\,=, \\.=. \\x7E=Hex",
                    " Generic Esc sequences:",
                    "\\.=Char \\b=WordDelim \\s=Space \\d=Decimal \\h=Hexa",
                    " t = tag/untag,  s = display",
                    " y = Full case sensitive",
                    " o = Case Insensitive but (\xF1><n)",
                    " O = Full case Insensitive (\xF1=n)",
                    " (Use \"a\" or \"A\" for ANSI)",
                    "      | |   |",
                    " Qsear,m,c,argument,"}));
  // Sort:
  t.push_back(note(40, "Sort:",
                   {" Binary records sort (fixed size).",
                    " Size of each record in bytes.",
                    " a = Ascend order,  d = Descend",
                    " Unity: 0=byte, 1=word, 2=dword",
                    " Start comparing at 2nd qword.",
                    " Comparing for 5 qwords.",
                    " Qsort,b,165,a3,2,5,",
                    " Text lines sort (variable size OK)",
                    " a = Ascend order,  d = descend",
                    " SortTable number: 1=OEM, 2=ANSI",
                    " Start comparing at the 17th char.",
                    " Comparing for 8 characters.",
                    " Qsort,a,a1,17,8,"}));
  // File Split:
  t.push_back(note(42, "File Split:",
                   {" a = text mode,  b = binary mode",
                    " Size of the pieces (in lines or bytes)",
                    " Filename of the parts. The field :01:",
                    " means (starting with 01) increase the",
                    " index for each new file.",
                    "      |    |    |",
                    " Qspli,m,1200,frac:01:.txt"}));
  // The note of auto-refresh for a file that is too big.
  t.push_back(Source{'w', 20, 5, -22, S::Note, "??",
                     {" Maximum file-size", " for auto-refresh", " is 491520 bytes."}});
  // What to use as "Output File"?
  t.push_back(Source{'w', 40, 6, 10, S::Warn, "What to use as \"Output File\"?",
                     {" Qjoin and the COM input append to it:",
                      " curr.selected,  \\dmpX.txt  or  enter"},
                     {toCommand("curr.selected", C::OutputCurrentSelected),
                      toCommand("\\dmpX.txt", C::OutputDumpFile),
                      toCommand("enter", C::OutputEnter)}});
  // Restriction:
  t.push_back(Source{'w', 40, 6, 6, S::Warn, "Restriction:",
                     {" Focus redirection cannot be switched",
                      " while the data entry line is open.",
                      " Confirm (Enter) or cancel (Esc) it",
                      " first."}});
  // Command not implemented!
  t.push_back(Source{'w', 40, 6, 6, S::Warn, "Command not implemented!",
                     {" This command is not available in this",
                      " build of Ovra. Nothing was changed."}});
  // The last four pages, from the auto-refresh note on, are written out as Sources because they
  // choose their own row and column, and three of them have the Warn style. They have no anchor,
  // so these places are final. The -22 of the auto-refresh note counts from the right: in 80
  // columns its left edge is 80 - 22 - 1 = 57 and its 20 cells end at 76.
  return t;
}

}  // namespace

// The one function here that other code can call; the helpers above are local to the unnamed
// namespace. The reference and the records behind it stay valid until static objects are destroyed
// at exit, so callers may keep pointers to pages but should not use them from the destructors of
// other statics.
const std::vector<PageRecord>& pageTable() {
  // A static local is initialised once, on the first call, even if several threads arrive
  // together; the others wait for it to finish. The lambda lets the vector be filled in a loop and
  // still be const afterwards, so no lock is needed to read it.
  static const std::vector<PageRecord> table = [] {
    std::vector<PageRecord> pages;
    // The vector that sources() returns is a temporary that lives until the loop ends, so its
    // elements can be bound to a non-const reference and moved from. Each Source gives exactly one
    // record, which keeps the order of the pushes.
    for (Source& s : sources()) pages.push_back(build(std::move(s)));
    return pages;
  }();
  return table;
}

}  // namespace ovra::viewer::screen
