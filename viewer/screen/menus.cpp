/*
 * Holds the items of the pull-down menus and answers which title, item or target lies at a place.
 * The table is built once and stays constant; menuRowText makes a fresh copy of a row and puts the
 * marks and key hints of the passed state on it. Item numbers count from 1 and include separators,
 * and itemOf is the shared range check behind menuItem, isSeparator and menuRowText.
 */
#include "viewer/screen/menus.h"

#include <array>

namespace ovra::viewer::screen {
namespace {

using C = PaneCommand;

// The text is a view that owns nothing, so it must refer to storage that outlives the table, as
// the string literals below do.
struct MenuItem {
  std::string_view text;  // after the mark cell; empty for a separator
  PaneTarget target;
};

constexpr MenuItem command(std::string_view text, PaneCommand c) {
  return {text, PaneTarget::toCommand(c)};
}
constexpr MenuItem page(std::string_view text, PageId p) { return {text, PaneTarget::toPage(p)}; }
constexpr MenuItem kSeparatorItem{};

struct Menu {
  PageRecord page;
  std::vector<MenuItem> items;
};

// The page of a menu: its rows hold the item texts as stored, without marks.
Menu makeMenu(int width, int8_t column, std::vector<MenuItem> items) {
  PageRecord record{'m', width, kMenuFirstRow + 1, column, PaneStyleId::Menu, {}, {}, {}};
  // Must run before the return moves the items away. A separator adds an empty line, which keeps
  // line n in step with item n.
  for (const MenuItem& item : items) record.lines.emplace_back(item.text);
  return {std::move(record), std::move(items)};
}

// Built on the first call and kept until the program ends, so references and item pointers into it
// stay valid. The order must match MenuNumber, and the columns 2, 8, 14 and 20 must match the
// title positions in menuTitleAt. A menu's width must be at least its longest text plus 2, for the
// mark cell and the blank at the right.
const std::array<Menu, kMenuCount>& menus() {
  static const std::array<Menu, kMenuCount> table = {
      makeMenu(21, 2,
               {command("Write .ini File  F5", C::WriteSettings),
                command("Load  .ini File  F3", C::LoadSettings),
                command("Output (x.bmp)", C::OutputBitmap), command("Output (x.txt)", C::OutputText),
                kSeparatorItem, command("Exit (Save)     ~F4", C::Exit)}),
      makeMenu(19, 8,
               {command("View Mode", C::ViewMode), command("Comm Mode      F7", C::ComMode),
                command("Change Window  F8", C::AlternateWindow),
                command("Orig. Format  F12", C::ToggleTranslation),
                command("Auto-refresh    3", C::ToggleAutoRefresh),
                command("OEM/ANSI        X", C::SwapCharset), kSeparatorItem,
                command("As ASCII        A", C::ShowAscii), command("As Dump         D", C::ShowDump),
                command("As Hex          H", C::ShowHex), command("As Image        G", C::ShowImage),
                kSeparatorItem, command("Bigger Font     ]", C::FontLarger),
                command("Smaller Font    [", C::FontSmaller),
                command("Default Color F10", C::Scheme0), command("Beige         F10", C::Scheme1),
                command("Light Gray    F10", C::Scheme2),
                command("Light Blue    F10", C::Scheme3)}),
      makeMenu(21, 14,
               {command("No Sliding        8", C::ToggleNoSlide),
                command("Quit with Z", C::ToggleQuitWithZtree),
                command("Priority Up       5", C::TogglePriority),
                command("Set COMport      F6", C::ComPortEntry),
                command("Output Filename", C::OutputFileItem),
                command("Play WAV/MP3  rCtrl", C::PlaySound), kSeparatorItem,
                command("Search            S", C::SearchEntry),
                command("S & Replace       R", C::ReplaceEntry),
                command("Sort              T", C::SortEntry),
                command("Split             P", C::SplitEntry)}),
      makeMenu(22, 20,
               {page("Main Help", PageId::General), page("About Ovra", PageId::AboutOvra),
                page("Beginners", PageId::Beginners), kSeparatorItem,
                page("Auto-refresh", PageId::AutoRefresh),
                page("CmdLine Switches", PageId::CmdLineSwitches), page("Colors", PageId::Colors),
                page("COMports", PageId::ComPorts), page("Data Entry", PageId::DataEntry),
                page("FAQs", PageId::Faq1), page("Fonts", PageId::Fonts),
                page("Graphic Images", PageId::GraphicImages),
                page("Keyboard", PageId::KeyboardCommands), page("Menus", PageId::Menus),
                page("Messages/Links", PageId::MessageLinks),
                page("Minimize/Close", PageId::DragMinimizeClose),
                page("Mouse cursor", PageId::MouseCursors), page("Mouse/Focus", PageId::MouseFocus),
                page("Notes & Tips", PageId::NotesTips),
                page("On-Top & Priority", PageId::OnTopPriority),
                page("Sh/Ctrl-keys", PageId::ShCtrlKeys), page("Sound WAV/MP3", PageId::Sound),
                page("Transformations", PageId::Transformations),
                page("Translation", PageId::FileFormat), kSeparatorItem,
                page("None of those!", PageId::NoneOfThose)}),
  };
  return table;
}

// Gives nullptr for a menu or item out of range, so callers need only one test.
const MenuItem* itemOf(int menu, int item) {
  if (menu < 0 || menu >= kMenuCount) return nullptr;
  const auto& items = menus()[size_t(menu)].items;
  if (item < 1 || item > int(items.size())) return nullptr;
  return &items[size_t(item - 1)];
}

// Places "F7" at the end of a row of the View menu's width, or removes it.
void moveHint(std::string& row, bool shown) {
  // The hint ends one cell before the row's end: in the 19 cells of the View menu it fills cells
  // 16 and 17, where the stored "Comm Mode" text has its own F7.
  const size_t at = row.size() - 3;
  row.replace(at, 2, shown ? "F7" : "  ");
}

}  // namespace

// Takes the number unchecked, so it must be 0 to 3.
const PageRecord& menuPage(int menu) { return menus()[size_t(menu)].page; }

PaneTarget menuItem(int menu, int item) {
  const MenuItem* i = itemOf(menu, item);
  return i ? i->target : PaneTarget{};
}

// A row outside the menu is not a separator, although menuItem gives both the same empty target.
bool isSeparator(int menu, int item) {
  const MenuItem* i = itemOf(menu, item);
  return i && i->target.kind == PaneTarget::Kind::None;
}

int menuTitleAt(int row, int column) {
  constexpr int kBarRow = 2, kFirstTitle = 2, kTitleStep = 6, kTitleWidth = 4;
  // The test for columns left of the first title is needed because division rounds toward zero:
  // column 1 would otherwise count as the File title.
  if (row != kBarRow || column < kFirstTitle) return -1;
  const int menu = (column - kFirstTitle) / kTitleStep;
  // Each title has 4 cells and a gap of 2. Column 15 gives menu 2 with remainder 1, a hit; column
  // 12 gives menu 1 with remainder 4, in the gap.
  const bool onTitle = (column - kFirstTitle) % kTitleStep < kTitleWidth;
  return onTitle && menu < kMenuCount ? menu : -1;
}

std::string menuRowText(int menu, int item, const MenuMarks& marks) {
  const MenuItem* i = itemOf(menu, item);
  if (!i) return {};
  const int width = menuPage(menu).width;
  // The line covers the mark cell too. Leaving here keeps separators out of the switch, which
  // reads a command they were never given.
  if (i->target.kind == PaneTarget::Kind::None) return std::string(size_t(width), char(kSeparator));
  std::string row = " " + std::string(i->text);
  // Pads a short text and would cut one longer than the width less 2, so the row always comes out
  // exactly as wide as its page.
  row.resize(size_t(width) - 1, ' ');
  row += ' ';
  bool marked = false;
  switch (i->target.command) {
    // This case and the next test the same flag in opposite ways, so one of the two rows has the
    // mark and the other the F7 hint.
    case C::ViewMode:
      marked = !marks.comMode;
      moveHint(row, marks.comMode);
      break;
    case C::ComMode:
      marked = marks.comMode;
      moveHint(row, !marks.comMode);
      break;
    case C::ToggleNoSlide: marked = marks.noSlide; break;
    case C::ToggleQuitWithZtree: marked = marks.quitWithZtree; break;
    case C::TogglePriority:
      marked = marks.priorityNormal;
      // Overwrites the last character of the text, shifted by the mark cell: the 19 characters put
      // it at cell 19. The digit must therefore stay last in the stored text.
      row[1 + i->text.size() - 1] = marks.priorityNormal ? '4' : '5';
      break;
    default: break;
  }
  if (marked) row[0] = char(kMenuMark);
  return row;
}

}  // namespace ovra::viewer::screen
