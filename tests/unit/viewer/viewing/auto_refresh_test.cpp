/*
 * Checks how auto-refresh starts, ends and finishes a reload, on states set by hand instead of by
 * polling and loading. Starting it saves the top row and view type. After the file is loaded
 * again, finishAutoRefreshReload puts them back where the new content allows and sums the CRC, or
 * ends auto-refresh when the file has outgrown the window. The follow state in the link ties these
 * calls together, so each test sets it first and checks it afterwards.
 */
#include "viewer/viewing/auto_refresh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/crc32.h"
#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::viewing {
namespace {

using ztree::FollowState;

struct Start {
  FollowState follow;
  bool tooBig;
  AutoRefreshToggle result;
  FollowState followAfter;
};

// Sh/Ctrl-3 from each state; the position is remembered only when auto-refresh starts.
TEST(AutoRefresh, ToggleStartsStopsOrRefuses) {
  const Start cases[] = {
      {FollowState::Following, false, AutoRefreshToggle::Started, FollowState::AutoRefresh},
      {FollowState::Frozen, false, AutoRefreshToggle::Started, FollowState::AutoRefresh},
      {FollowState::Following, true, AutoRefreshToggle::RefusedTooBig, FollowState::Following},
      {FollowState::Frozen, true, AutoRefreshToggle::RefusedTooBig, FollowState::Frozen},
      {FollowState::AutoRefresh, false, AutoRefreshToggle::Stopped, FollowState::Following},
      {FollowState::AutoRefresh, true, AutoRefreshToggle::Stopped, FollowState::Following},
  };
  for (const Start& c : cases) {
    // Doubling the state leaves the lowest bit for tooBig, so each row of the table has its own
    // number in a failure report.
    SCOPED_TRACE(int(c.follow) * 2 + c.tooBig);
    ztree::ZbarLink link;
    link.followState = c.follow;
    // A marker value: a start must replace it with the full tick count and a stop must clear it,
    // while a refusal must leave the 7 untouched.
    link.autoRefreshCountdown = 7;
    FileViewState view;
    view.tooBigForAutoRefresh = c.tooBig;
    view.topRow = 42;
    view.viewType = ViewType::Hex;
    AutoRefresh autoRefresh;
    EXPECT_EQ(toggleAutoRefresh(autoRefresh, link, view), c.result);
    EXPECT_EQ(link.followState, c.followAfter);
    const bool started = c.result == AutoRefreshToggle::Started;
    // Zero and None are the values of a fresh AutoRefresh, so they prove that neither a stop nor a
    // refusal stored row 42 or the Hex view.
    EXPECT_EQ(autoRefresh.savedTopRow, started ? 42u : 0u);
    EXPECT_EQ(autoRefresh.savedViewType, started ? ViewType::Hex : ViewType::None);
    EXPECT_EQ(link.autoRefreshCountdown, started ? ztree::kAutoRefreshTicks
                                                 : c.result == AutoRefreshToggle::Stopped ? 0 : 7);
  }
}

TEST(AutoRefresh, EscapeEndsOnlyAutoRefresh) {
  for (FollowState state : {FollowState::Following, FollowState::Frozen, FollowState::AutoRefresh}) {
    ztree::ZbarLink link;
    link.followState = state;
    // Called in all three states because Escape may arrive in any of them: a frozen link has to
    // stay frozen and not start following.
    endAutoRefresh(link);
    EXPECT_EQ(link.followState,
              state == FollowState::AutoRefresh ? FollowState::Following : state);
  }
}

// The view as the loader leaves it after the timed reload, with the file on disk for the CRC.
struct ReloadFixture {
  platform::FakeFileSystem fs;
  ztree::ZbarLink link;
  // Row 17 and Hex differ from the row 0 and the loaded view types used below, so a test can tell
  // a restored position from the loader's own.
  AutoRefresh autoRefresh{17, ViewType::Hex};
  FileViewState view;
  SelectedFileCrc crc;
  std::vector<uint8_t> workBuffer = std::vector<uint8_t>(kChunkBytes);

  ReloadFixture(FileNature nature, ViewType loadedView, const std::string& content) {
    link.followState = FollowState::AutoRefresh;
    fs.writeFile("log.txt", content);
    view.pathWide = u"log.txt";
    view.nature = nature;
    view.viewType = loadedView;
    view.fileSize = uint32_t(content.size());
    // The limit is inclusive: exactly kFileDataBytes may still be watched, and one byte more may
    // not.
    view.tooBigForAutoRefresh = content.size() > kFileDataBytes;
    // The CRC starts as ready, not done, so a CrcDone after finish() shows that the sum was made
    // within that call. With no file there is nothing to sum.
    view.crcState = nature == FileNature::None ? CrcNone : CrcReady;
  }
  screen::RedrawFlags finish() {
    return finishAutoRefreshReload(autoRefresh, link, view, crc, fs, workBuffer.data(), true);
  }
};

TEST(AutoRefresh, ReloadRestoresThePositionAndSumsTheNewContentAtOnce) {
  const std::string log = "one\r\ntwo\r\nthree\r\n";
  ReloadFixture f(FileNature::VariableText, ViewType::Ascii, log);
  EXPECT_EQ(f.finish(), screen::kRedrawEverything);
  // The saved row comes back as it was, although the text has only three lines and the view was
  // given no line count to limit it.
  EXPECT_EQ(f.view.topRow, 17u);
  EXPECT_EQ(f.view.viewType, ViewType::Hex);
  EXPECT_EQ(f.view.crcState, CrcDone);
  EXPECT_EQ(f.crc.crcValue, crc32(log.data(), log.size()));
  EXPECT_EQ(f.link.followState, FollowState::AutoRefresh);
}

TEST(AutoRefresh, AFileGrownBeyondTheWindowEndsAutoRefresh) {
  // One byte over the limit makes the constructor set tooBigForAutoRefresh. Row 0 and Ascii below
  // then show that the saved row 17 and Hex were not applied.
  ReloadFixture f(FileNature::IndexingText, ViewType::Ascii, std::string(kFileDataBytes + 1, '\n'));
  EXPECT_EQ(f.finish(), screen::kRedrawTopLines);  // the sync field no longer shows auto-refresh
  EXPECT_EQ(f.link.followState, FollowState::Following);
  EXPECT_EQ(f.view.topRow, 0u);
  EXPECT_EQ(f.view.viewType, ViewType::Ascii);
}

// The saved view type comes back only where the new content can be shown in it; a failed reload
// (the file is gone for now) leaves the work area empty and auto-refresh running.
TEST(AutoRefresh, ReloadKeepsTheLoadersViewWhereTheSavedOneDoesNotFit) {
  struct Case {
    const char* what;
    FileNature nature;
    ViewType loaded;
    // The saved type matters only together with the nature. A Dump accepts a saved Dump view but
    // not Ascii or Graphic, and then keeps what the loader chose: loaded Hex with saved Ascii
    // stays Hex.
    ViewType saved;
    ViewType after;
  };
  const Case cases[] = {
      {"text shown as text again", FileNature::FixedText, ViewType::Ascii, ViewType::Ascii, ViewType::Ascii},
      {"text no longer, dump now", FileNature::Dump, ViewType::Hex, ViewType::Ascii, ViewType::Hex},
      {"dump in the saved dump view", FileNature::Dump, ViewType::Hex, ViewType::Dump, ViewType::Dump},
      {"picture no longer decodes", FileNature::Dump, ViewType::Dump, ViewType::Graphic, ViewType::Dump},
      {"picture shown as picture", FileNature::Graphic, ViewType::Graphic, ViewType::Graphic, ViewType::Graphic},
      {"gone", FileNature::None, ViewType::None, ViewType::Hex, ViewType::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReloadFixture f(c.nature, c.loaded, c.nature == FileNature::None ? "" : "x\n");
    // Replaces the fixture's Hex before finish() reads it; the saved row stays 17.
    f.autoRefresh.savedViewType = c.saved;
    EXPECT_EQ(f.finish(), screen::kRedrawEverything);
    EXPECT_EQ(f.view.viewType, c.after);
    EXPECT_EQ(f.view.crcState, c.nature == FileNature::None ? CrcNone : CrcDone);
    EXPECT_EQ(f.link.followState, FollowState::AutoRefresh);
  }
}

}  // namespace
}  // namespace ovra::viewer::viewing
