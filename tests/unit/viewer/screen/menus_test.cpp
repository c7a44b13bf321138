/*
 * Checks the menus as data: their size and place, the text of each row, what each item leads to
 * and which title lies under a screen position. Items are numbered from 1, and the row text
 * depends on a MenuMarks value with the current state. menuItem() turns an item into a PaneTarget,
 * a help page or a command, and menuTitleAt() finds the menu for a row and column.
 */
#include "viewer/screen/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer/screen/panes.h"

namespace ovra::viewer::screen {
namespace {

TEST(Menus, EachMenuHasItsSizeAndPlaceUnderItsTitle) {
  struct Case {
    int menu, width, height, row, column;
  };
  for (const Case& c : {Case{kFileMenu, 21, 6, 4, 2}, Case{kViewMenu, 19, 18, 4, 8},
                        Case{kToolMenu, 21, 11, 4, 14}, Case{kHelpMenu, 22, 26, 4, 20}}) {
    const PageRecord& p = menuPage(c.menu);
    EXPECT_EQ(p.kind, 'm');
    EXPECT_EQ(p.width, c.width) << c.menu;
    EXPECT_EQ(p.height(), c.height) << c.menu;
    EXPECT_EQ(p.row, c.row) << c.menu;
    EXPECT_EQ(p.column, c.column) << c.menu;
    // Each row must fill the menu's width exactly, padding included, for any item from 1 to the
    // height.
    for (int item = 1; item <= c.height; ++item)
      EXPECT_EQ(menuRowText(c.menu, item, {}).size(), size_t(c.width)) << c.menu << "/" << item;
  }
}

// The rows as drawn: ">" for the mark 0x10, "-" for the rule 0xC4.
std::string shown(int menu, int item, const MenuMarks& marks) {
  std::string row = menuRowText(menu, item, marks);
  for (char& ch : row) {
    // The cast matters where char is signed: 0xC4 would be negative there and never equal the
    // separator's value.
    if (uint8_t(ch) == kMenuMark) ch = '>';
    if (uint8_t(ch) == kSeparator) ch = '-';
  }
  return row;
}

TEST(Menus, MarksAndKeyHintsFollowTheState) {
  // The mark stands on the active mode and the F7 hint on the other one, so both rows change
  // together.
  MenuMarks view;
  EXPECT_EQ(shown(kViewMenu, 1, view), ">View Mode         ");
  EXPECT_EQ(shown(kViewMenu, 2, view), " Comm Mode      F7 ");
  view.comMode = true;
  EXPECT_EQ(shown(kViewMenu, 1, view), " View Mode      F7 ");
  EXPECT_EQ(shown(kViewMenu, 2, view), ">Comm Mode         ");
  EXPECT_EQ(shown(kViewMenu, 7, view), "-------------------");

  MenuMarks tool;
  EXPECT_EQ(shown(kToolMenu, 1, tool), " No Sliding        8 ");
  EXPECT_EQ(shown(kToolMenu, 2, tool), " Quit with Z         ");
  EXPECT_EQ(shown(kToolMenu, 3, tool), " Priority Up       5 ");
  // Besides the mark, the key hint of the third row changes with its state, from 5 to 4.
  tool = {false, true, true, true};
  EXPECT_EQ(shown(kToolMenu, 1, tool), ">No Sliding        8 ");
  EXPECT_EQ(shown(kToolMenu, 2, tool), ">Quit with Z         ");
  EXPECT_EQ(shown(kToolMenu, 3, tool), ">Priority Up       4 ");
  EXPECT_EQ(shown(kFileMenu, 6, tool), " Exit (Save)     ~F4 ");
}

TEST(Menus, HelpItemsOpenTheirPages) {
  const std::pair<int, const char*> cases[] = {
      {1, "General:"}, {2, "About Ovra:"}, {3, "Beginners, Please read carefully:"},
      {5, "Auto-refresh the display:"}, {10, "Frequently Asked Questions:  page 1"},
      {13, "Keyboard Commands:"}, {16, "Drag, Minimize & Close:"},
      {24, "File Format information:"}, {26, "None of Those!"}};
  for (const auto& [item, title] : cases) {
    const PaneTarget t = menuItem(kHelpMenu, item);
    ASSERT_EQ(t.kind, PaneTarget::Kind::Page) << item;
    EXPECT_EQ(pageRecord(t.page).title, title);
  }
  EXPECT_TRUE(isSeparator(kHelpMenu, 4));
  EXPECT_TRUE(isSeparator(kHelpMenu, 25));
  // The menu has 26 items, so 27 and 0 lie just outside it and give no target.
  EXPECT_EQ(menuItem(kHelpMenu, 27).kind, PaneTarget::Kind::None);
  EXPECT_EQ(menuItem(kHelpMenu, 0).kind, PaneTarget::Kind::None);
  EXPECT_TRUE(menuItem(kToolMenu, 8) == PaneTarget::toCommand(PaneCommand::SearchEntry));
  EXPECT_TRUE(menuItem(kViewMenu, 18) == PaneTarget::toCommand(PaneCommand::Scheme3));
}

TEST(Menus, TheTitlesOfTheMenuBarNameTheirMenus) {
  // Pairs of column and expected menu, -1 for none. A title begins in the column where its menu
  // opens, and the gaps count for neither neighbour: the first title covers 2 to 5, and 6 and 7
  // give -1.
  const std::pair<int, int> cases[] = {{1, -1}, {2, kFileMenu}, {5, kFileMenu}, {6, -1}, {7, -1},
                                       {8, kViewMenu}, {14, kToolMenu}, {20, kHelpMenu},
                                       {23, kHelpMenu}, {24, -1}, {26, -1}};
  for (const auto& [column, menu] : cases) EXPECT_EQ(menuTitleAt(2, column), menu) << column;
  EXPECT_EQ(menuTitleAt(1, 2), -1);
  EXPECT_EQ(menuTitleAt(3, 8), -1);
}

}  // namespace
}  // namespace ovra::viewer::screen
