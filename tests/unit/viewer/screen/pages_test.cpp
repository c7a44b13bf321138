/*
 * Checks the fixed table of help, warning and note pages: its order, the size and place of each
 * page, the title bars, the links and some lines of text. A PageId doubles as an index into the
 * table, so the tests walk it by number and reach each record through pageRecord. Links are tested
 * from both ends, by their target and by the cells their word takes up in the page's text.
 */
#include "viewer/screen/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra::viewer::screen {
namespace {

// A plain cast without a check; callers keep i from 0 to kPageCount - 1.
PageId idAt(int i) { return PageId(i); }

TEST(Pages, TheTableHoldsEveryPageInItsOrderWithItsKind) {
  // Kind 'w' from "Writing Ovra:" on; the small note of auto-refresh has its own title.
  const std::vector<std::string> titles = {
      "General:", "File Nature:", "About Ovra:", "Colors:", "Last key pressed:",
      "Focus Redirection:", "Notes & Tips:", "Drag, Minimize & Close:", "Sync Status:",
      "Cyclic Redundancy Check:", "Display Mode:", "Selected File:", "Page Scroll:",
      "Dimensions:", "Auxiliary Counter:", "Zoom/CharSet:", "The Program Menus:",
      "Graphic format:", "Output Filename:", "Window Resize:", "Keyboard Locks:",
      "Keyboard Status:", "Mouse/Focus:", "Mouse coordinates:", "Playing Wave & Mp3 files:",
      "The COMM ports:", "Maximize/Restore:", "Data Entry:", "Search Hits:", "Floating accents:",
      "None of Those!", "Frequently Asked Questions:  page 1",
      "Frequently Asked Questions:  page 2", "Frequently Asked Questions:  page 3",
      "Changing the Fonts:", "Transformations:", "Beginners, Please read carefully:",
      "Keyboard Commands:", "View type:", "Graphic Images:", "The Sh/CTrl-key configuration:",
      "New Version:", "File Format information:", "Message Links:", "The CmdLine Switches:",
      "Y commands - Qsear & Qrepl:", "Y commands - Qoutp/Qspli/Qjoin/Qslid:",
      "Y commands - Qsort/Qcode:", "Automatic On-Top & Priority:", "Mouse cursors:",
      "Auto-refresh the display:", "Help pane not implemented yet:", "Writing Ovra:",
      "Search & Replace:", "Search:", "Sort:", "File Split:", "??", "What to use as \"Output File\"?", "Restriction:",
      "Command not implemented!"};
  // Must be an assertion that stops the test: with a shorter list the loop would read past the end
  // of titles.
  ASSERT_EQ(int(titles.size()), kPageCount);
  for (int i = 0; i < kPageCount; ++i) {
    const PageRecord& p = pageRecord(idAt(i));
    EXPECT_EQ(p.title, titles[size_t(i)]) << i;
    EXPECT_EQ(p.kind, i < int(PageId::WritingOvra) ? 'h' : 'w') << titles[size_t(i)];
  }
}

TEST(Pages, EveryRowFitsItsPageAndEveryPageItsPlace) {
  for (int i = 0; i < kPageCount; ++i) {
    const PageRecord& p = pageRecord(idAt(i));
    SCOPED_TRACE(std::string(p.title));
    // In a window of 50 columns, columns 1 to 48 make 48 cells.
    EXPECT_LE(p.width, 48);  // whole at the narrowest window: columns 1 .. cols - 2
    EXPECT_GE(p.height(), 2);
    EXPECT_LE(titleBar(p).size(), size_t(p.width));
    for (const std::string& line : p.lines) EXPECT_LE(line.size(), size_t(p.width)) << line;
    // Rows count from 1 here, so row 4 is the first below the three top lines; negative rows are
    // placed from the bottom.
    EXPECT_TRUE(p.row >= 4 || p.row < 0) << int(p.row);  // never over the top lines
    EXPECT_LE(p.links.size(), 3u);
  }
}

TEST(Pages, TheTitleBarCarriesTheKindWordOfTheStyle) {
  EXPECT_EQ(titleBar(pageRecord(PageId::General)), " \x03\x02Help\x02\x02\x02 General:");
  // Seven characters cover the leading space, two control bytes and the four-letter kind word. A
  // hex escape takes in as many hex digits as follow; it ends here because W is not one.
  EXPECT_EQ(titleBar(pageRecord(PageId::Restriction)).substr(0, 7), " \x03\x02Warn");
  EXPECT_EQ(titleBar(pageRecord(PageId::SearchNote)).substr(0, 7), " \x03\x02Note");
  EXPECT_EQ(titleBar(pageRecord(PageId::FloatingAccents)).substr(0, 7), " \x03\x02Help");
  // The accents page says Help in its title but shares its body attribute with the notes, so the
  // word cannot be told from the color.
  EXPECT_EQ(paneStyle(pageRecord(PageId::FloatingAccents).style).body,
            paneStyle(PaneStyleId::Note).body);
}

TEST(Pages, LinksLeadWhereTheirWordsSay) {
  struct Case {
    PageId page;
    std::string word;
    PaneTarget target;
  };
  const Case cases[] = {
      {PageId::DragMinimizeClose, "Maximize/Restore", PaneTarget::toPage(PageId::MaximizeRestore)},
      {PageId::Transformations, "Qsear & Qrepl", PaneTarget::toPage(PageId::YSearchReplace)},
      {PageId::Transformations, "Qoutp/Qspli/Qjoin/Qslid",
       PaneTarget::toPage(PageId::YOutputSplitJoinSlide)},
      {PageId::Transformations, "Qsort/Qcode", PaneTarget::toPage(PageId::YSortCode)},
      {PageId::Faq1, "page 2", PaneTarget::toPage(PageId::Faq2)},
      {PageId::Faq2, "page 3", PaneTarget::toPage(PageId::Faq3)},
      {PageId::General, "Mouse/Focus", PaneTarget::toPage(PageId::MouseFocus)},
      {PageId::General, "Beginners", PaneTarget::toPage(PageId::Beginners)},
      {PageId::DataEntry, "Floating accents", PaneTarget::toPage(PageId::FloatingAccents)},
      {PageId::Beginners, "deactivate", PaneTarget::toCommand(PaneCommand::DeactivateBeginners)},
      {PageId::FloatingAccents, "Annoy", PaneTarget::toCommand(PaneCommand::SilenceAccentsPage)},
      {PageId::OutputFileChoice, "curr.selected",
       PaneTarget::toCommand(PaneCommand::OutputCurrentSelected)},
      {PageId::OutputFileChoice, "\\dmpX.txt", PaneTarget::toCommand(PaneCommand::OutputDumpFile)},
      {PageId::OutputFileChoice, "enter", PaneTarget::toCommand(PaneCommand::OutputEnter)},
  };
  int total = 0;
  for (int i = 0; i < kPageCount; ++i) total += int(pageRecord(idAt(i)).links.size());
  // The loop below only finds links that are listed here. Comparing the totals, 14 at present,
  // also catches a link in the table that has no case.
  EXPECT_EQ(total, int(std::size(cases)));
  for (const Case& c : cases) {
    const PageRecord& p = pageRecord(c.page);
    bool found = false;
    for (const PageLink& link : p.links) {
      // The search goes on after a match, so a second link with the same word on the page would be
      // held to the same target.
      if (link.word != c.word) continue;
      found = true;
      EXPECT_TRUE(link.target == c.target) << c.word;
      const LinkCells cells = linkCells(p, link);
      // Row 0 is the title bar, so a link has to lie further down. The check stops the test before
      // the cells are used to cut the word out of the row.
      ASSERT_GT(cells.row, 0) << c.word;
      EXPECT_EQ(pageRowText(p, cells.row).substr(size_t(cells.column), size_t(cells.length)),
                c.word);
    }
    EXPECT_TRUE(found) << c.word;
  }
}

TEST(Pages, LinesThatOtherPartsQuoteStayAsWritten) {
  const auto rows = [](PageId id) {
    std::vector<std::string> r;
    // Takes off one leading space at most and works on a copy, so the record stays as it is. An
    // empty line is fine: l[0] then reads the terminating null character and the line is kept
    // empty.
    for (const std::string& l : pageRecord(id).lines) r.push_back(l.substr(l[0] == ' ' ? 1 : 0));
    return r;
  };
  EXPECT_EQ(rows(PageId::AutoRefreshTooBig),
            (std::vector<std::string>{"Maximum file-size", "for auto-refresh", "is 491520 bytes."}));
  EXPECT_EQ(rows(PageId::OutputFileChoice).back(), "curr.selected,  \\dmpX.txt  or  enter");
  const std::vector<std::string> split = rows(PageId::SplitNote);
  EXPECT_EQ(split.front(), "a = text mode,  b = binary mode");
  EXPECT_EQ(split.back(), "Qspli,m,1200,frac:01:.txt");
  const std::vector<std::string> search = rows(PageId::SearchNote);
  // Backslashes are doubled for the compiler: the page shows \c=CR, and the four before the equals
  // sign appear as two.
  EXPECT_EQ(search[1], "\\c=CR \\l=LF \\f=FF \\t=Tab \\\\=\\ \\,=, \\.=. \\x7E=Hex");
  // The escape is a single byte; it ends at the greater-than sign, which is not a hex digit.
  EXPECT_EQ(search[6], "o = Case Insensitive but (\xF1><n)");
  EXPECT_EQ(search.back(), "Qsear,m,c,argument,");
  EXPECT_EQ(rows(PageId::SortNote)[6], "Qsort,b,165,a3,2,5,");
  EXPECT_EQ(rows(PageId::SearchReplaceNote).back(), "Qrepl,c,argfrm,argto,");
}

}  // namespace
}  // namespace ovra::viewer::screen
