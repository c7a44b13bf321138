/*
 * Turns a page record into rows of fixed width and finds its link words in them. The title bar is
 * built on request rather than stored among the lines, so in every page but a menu the text starts
 * at row 1, and the link positions are shifted by one to match.
 */
#include "viewer/screen/pages.h"

#include "viewer/screen/page_table.h"

namespace ovra::viewer::screen {
namespace {

constexpr char kTitleMark = '\x03';
constexpr char kTitleRule = '\x02';
constexpr int kTitleRuleRun = 3;

// Indexed by PaneStyleId, so the entries must stay in the enum's order.
constexpr PaneStyle kStyles[] = {
    {"Warn", 0x29, 0x28},  // Warn
    {"Help", 0x2C, 0x2E},  // Help
    {"Note", 0x2A, 0x25},  // Note
    {"Help", 0x2A, 0x25},  // AccentsHelp: a help page in the Note colors
    {"", 0x29, 0x28},      // Menu
    {"Error", 0x29, 0x28}, // Error: a message of the moment in the Warn colors
};

}  // namespace

const PaneStyle& paneStyle(PaneStyleId style) { return kStyles[size_t(style)]; }

const PageRecord& pageRecord(PageId page) { return pageTable()[size_t(page)]; }

std::string titleBar(const PageRecord& page) {
  std::string bar = {' ', kTitleMark, kTitleRule};
  bar += paneStyle(page.style).kindWord;
  bar.append(size_t(kTitleRuleRun), kTitleRule);
  bar += ' ';
  bar += page.title;
  return bar;
}

std::string pageRowText(const PageRecord& page, int row) {
  std::string text;
  if (page.kind != 'm' && row == 0)
    text = titleBar(page);
  else {
    const int line = page.kind == 'm' ? row : row - 1;
    if (line >= 0 && line < int(page.lines.size())) text = std::string(page.lines[size_t(line)]);
  }
  // Cuts as well as pads: a row longer than the width loses its end.
  text.resize(size_t(page.width), ' ');
  return text;
}

LinkCells linkCells(const PageRecord& page, const PageLink& link) {
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const size_t at = page.lines[i].find(link.word);
    if (at != std::string_view::npos && !link.word.empty())
      return {int(i) + 1, int(at), int(link.word.size())};
  }
  return {};
}

}  // namespace ovra::viewer::screen
