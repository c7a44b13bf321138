// Auto-refresh end to end on the fake system: zbar.dat polled every tick, the file loaded as the
// tick's dispatch loads it, the reload finished by auto-refresh, the CRC stepped on idle ticks.

#include <gtest/gtest.h>

#include <string>

#include "common/crc32.h"
#include "tests/unit/viewer/viewing/crc_field.h"
#include "tests/unit/viewer/viewing/viewing_fixture.h"
#include "tests/unit/viewer/ztree/zbar_fixture.h"
#include "viewer/viewing/auto_refresh.h"

namespace ovra::viewer::viewing {
namespace {

using ztree::FollowState;
using ztree::ZbarEvent;

std::string lines(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

struct Viewer {
  ztree::ZbarFixture z;
  testing::Loader loader;  // its own fake file system holds the viewed files
  SelectedFileCrc crc;
  AutoRefresh autoRefresh;

  FileViewState& view() { return loader.state; }
  platform::FakeFileSystem& files() { return loader.files; }

  // One tick's command processing: a shown entry is loaded (and, in auto-refresh, put back where
  // it was); otherwise the CRC goes on.
  void tick() {
    if (z.poll() != ZbarEvent::ShowEntry) {
      if (crcPending(view())) crcStep(crc, view(), files(), loader.buffers.workBuffer, true);
      return;
    }
    view().crcState = CrcNone;
    loader.load(ztree::path(z.link));
    if (z.link.followState == FollowState::AutoRefresh)
      finishAutoRefreshReload(autoRefresh, z.link, view(), crc, files(), loader.buffers.workBuffer, true);
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) tick();
  }
};

TEST(AutoRefreshReload, AGrowingLogIsShownAtTheSavedRowEvery35Ticks) {
  Viewer v;
  std::string log = lines(0, 30);
  v.files().writeFile("log.txt", log);
  v.z.put(ztree::record(1, '@', "log.txt"));
  v.ticks(2);
  ASSERT_EQ(v.view().lineCount, 30u);
  ASSERT_EQ(v.view().crcState, CrcDone);

  v.view().topRow = 12;
  ASSERT_EQ(toggleAutoRefresh(v.autoRefresh, v.z.link, v.view()), AutoRefreshToggle::Started);
  v.view().topRow = 0;  // the user may move meanwhile
  log += lines(30, 10);
  v.files().writeFile("log.txt", log);
  v.ticks(34);
  EXPECT_EQ(v.view().lineCount, 30u);
  EXPECT_EQ(v.view().topRow, 0u);

  v.tick();
  EXPECT_EQ(v.view().lineCount, 40u);
  EXPECT_EQ(v.view().topRow, 12u);
  EXPECT_EQ(v.view().crcState, CrcDone);  // summed in the reload's own tick
  EXPECT_EQ(v.crc.crcValue, crc32(log.data(), log.size()));

  // ZTree moving its bar changes nothing: the watched file is reloaded.
  v.files().writeFile("other.txt", "other\n");
  v.z.put(ztree::record(2, '@', "other.txt"));
  v.tick();
  EXPECT_EQ(v.view().lineCount, 40u);
  EXPECT_EQ(v.view().fileSize, log.size());

  // Grown beyond the file window: the next reload ends auto-refresh, and it cannot start again.
  log += std::string(kFileDataBytes, '\n');
  v.files().writeFile("log.txt", log);
  v.ticks(35);
  EXPECT_EQ(v.z.link.followState, FollowState::Following);
  EXPECT_EQ(toggleAutoRefresh(v.autoRefresh, v.z.link, v.view()), AutoRefreshToggle::RefusedTooBig);
}

// Exactly the file window's size may be watched; one byte more may not.
TEST(AutoRefreshReload, TheLimitIsTheFileWindow) {
  const std::string fits(kFileDataBytes, '\n');
  for (const std::string& content : {fits, fits + "\n"}) {
    Viewer v;
    v.files().writeFile("f.txt", content);
    ASSERT_TRUE(v.loader.load("f.txt"));
    EXPECT_EQ(toggleAutoRefresh(v.autoRefresh, v.z.link, v.view()),
              content.size() == kFileDataBytes ? AutoRefreshToggle::Started
                                               : AutoRefreshToggle::RefusedTooBig);
  }
}

// A file that disappears empties the work area while auto-refresh goes on; it comes back with the
// file.
TEST(AutoRefreshReload, AVanishedFileIsShownAgainWhenItReturns) {
  Viewer v;
  v.files().writeFile("log.txt", lines(0, 5));
  v.z.put(ztree::record(1, '@', "log.txt"));
  v.tick();
  toggleAutoRefresh(v.autoRefresh, v.z.link, v.view());
  v.files().remove("log.txt");
  v.ticks(35);
  EXPECT_EQ(v.view().nature, FileNature::None);
  EXPECT_EQ(v.z.link.followState, FollowState::AutoRefresh);
  EXPECT_EQ(testing::crcField(v.crc, v.view()), "");
  v.files().writeFile("log.txt", lines(0, 7));
  v.ticks(35);
  EXPECT_EQ(v.view().lineCount, 7u);
  EXPECT_EQ(v.view().viewType, ViewType::Ascii);
}

}  // namespace
}  // namespace ovra::viewer::viewing
