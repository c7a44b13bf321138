#pragma once
// The fixed pages of the program: help, warning and note texts laid over the work area as panes,
// and the four menus, which use the same record. A page is placed by its row and column bytes (a
// negative value counts from the bottom or the right edge), drawn in the colors of its style and
// carries up to three links, each opening another page or running a command.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra::viewer::screen {

// Every page, in table order.
enum class PageId : uint8_t {
  General, FileNature, AboutOvra, Colors, LastKey, FocusRedirection, NotesTips, DragMinimizeClose,
  SyncStatus, Crc, DisplayMode, SelectedFile, PageScroll, Dimensions, AuxiliaryCounter,
  ZoomCharset, Menus, GraphicFormat, OutputFilename, WindowResize, KeyboardLocks, KeyboardStatus,
  MouseFocus, MouseCoordinates, Sound, ComPorts, MaximizeRestore, DataEntry, SearchHits,
  FloatingAccents, NoneOfThose, Faq1, Faq2, Faq3, Fonts, Transformations, Beginners,
  KeyboardCommands, ViewType, GraphicImages, ShCtrlKeys, NewVersion, FileFormat, MessageLinks,
  CmdLineSwitches, YSearchReplace, YOutputSplitJoinSlide, YSortCode, OnTopPriority, MouseCursors,
  AutoRefresh, HelpNotImplemented,
  // Warning and note pages.
  WritingOvra, SearchReplaceNote, SearchNote, SortNote, SplitNote, AutoRefreshTooBig,
  OutputFileChoice, Restriction, CommandNotImplemented,
};
constexpr int kPageCount = 61;

// The commands a link or a menu item runs (the pages are opened by the panes themselves).
enum class PaneCommand : uint8_t {
  None,
  // Links.
  DeactivateBeginners,    // the Beginners page no longer opens at start-up
  SilenceAccentsPage,     // the data entry no longer opens "Floating accents:" by itself
  OutputCurrentSelected,  // the highlighted file becomes the output file
  OutputDumpFile,         // a new dmpX.txt beside the highlighted entry
  OutputEnter,            // the "Out.Fname" data entry
  // File menu.
  WriteSettings, LoadSettings, OutputBitmap, OutputText, Exit,
  // View menu.
  ViewMode, ComMode, AlternateWindow, ToggleTranslation, ToggleAutoRefresh, SwapCharset,
  ShowAscii, ShowDump, ShowHex, ShowImage, FontLarger, FontSmaller,
  Scheme0, Scheme1, Scheme2, Scheme3,
  // Tool menu.
  ToggleNoSlide, ToggleQuitWithZtree, TogglePriority, ComPortEntry, OutputFileItem, PlaySound,
  SearchEntry, ReplaceEntry, SortEntry, SplitEntry,
};

// What a link or a menu item leads to: a page, a command, or nothing (separators).
struct PaneTarget {
  enum class Kind : uint8_t { None, Page, Command };
  Kind kind = Kind::None;
  PageId page = PageId::General;
  PaneCommand command = PaneCommand::None;

  static constexpr PaneTarget toPage(PageId p) { return {Kind::Page, p, PaneCommand::None}; }
  static constexpr PaneTarget toCommand(PaneCommand c) { return {Kind::Command, PageId::General, c}; }
  bool operator==(const PaneTarget& o) const {
    return kind == o.kind && (kind != Kind::Page || page == o.page) &&
           (kind != Kind::Command || command == o.command);
  }
};

// The colors of a pane; its kind word heads the title bar.
enum class PaneStyleId : uint8_t { Warn, Help, Note, AccentsHelp, Menu, Error };
struct PaneStyle {
  std::string_view kindWord;  // "Warn", "Help", "Note"; empty for menus
  uint8_t body;               // text
  uint8_t frame;              // links and the pixel frame
};
const PaneStyle& paneStyle(PaneStyleId style);

// A link: the first occurrence of `word` in the page's text rows (the title bar excluded).
struct PageLink {
  std::string_view word;
  PaneTarget target;
};

struct PageRecord {
  char kind;      // 'h' help, 'w' warning or note, 'm' menu
  int width;      // cells
  int8_t row;     // > 0: 1-based screen row of the top edge; < 0: counted from the bottom
  int8_t column;  // > 0: 1-based screen column of the left edge; < 0: counted from the right
  PaneStyleId style;
  std::string_view title;               // the title bar's text (not for menus)
  std::vector<std::string> lines;  // the text rows after the title bar
  std::vector<PageLink> links;          // at most three

  // Rows of text including the title bar (menus have none).
  int height() const { return int(lines.size()) + (kind == 'm' ? 0 : 1); }
};

// The record of a page; the table is fixed for the life of the program.
const PageRecord& pageRecord(PageId page);

// Row `row` of a page's text, 0-based, the title bar being row 0 (menus: their first item as
// stored), padded with spaces to the page's width.
std::string pageRowText(const PageRecord& page, int row);

// The title bar: a space, 0x03, 0x02, the kind word, a run of 0x02 and the title.
std::string titleBar(const PageRecord& page);

// Where a link lies in its page: 0-based row and column, and its length in cells; row 0 when the
// word is not in the page.
struct LinkCells {
  int row = 0, column = 0, length = 0;
};
LinkCells linkCells(const PageRecord& page, const PageLink& link);

}  // namespace ovra::viewer::screen
