/*
 * Feeds link records to pollZbar and checks, tick by tick, which event comes out and which path
 * the link then holds. A poll compares what it reads with state kept in the link, chiefly the last
 * sequence, so the order of puts and polls matters. Several tests poll a plain record first,
 * because the very first record is handled differently. Others change the link's state between
 * polls: freezing, reload requests and auto-refresh.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/fake/fake_code_pages.h"
#include "tests/unit/viewer/ztree/zbar_fixture.h"

namespace ovra::viewer::ztree {
namespace {

std::string withByte(std::string r, size_t offset, char value) {
  r[offset] = value;
  return r;
}
// Flipping one bit changes the byte whatever it was, where a fixed value could happen to match.
// The byte lies before the last two, which torn replaces.
std::string badChecksum(const std::string& r) { return withByte(r, r.size() - 4, char(r[r.size() - 4] ^ 1)); }
// ZTree caught half-way: the new header and path, but the old trailer still at the end.
std::string torn(const std::string& r) { return r.substr(0, r.size() - 2) + "\x77\x77"; }

// One poll: the file is put first if given, then event and path are compared. An empty string
// differs from none, since it writes an empty file.
struct Tick {
  std::optional<std::string> file;  // zbar.dat before the tick; none: unchanged
  ZbarEvent event;
  std::string shown;                // path of the current record after the tick
};

// The ticks share one link, so a tick builds on the sequence and path left by those before it.
struct Scenario {
  const char* what;
  std::vector<Tick> ticks;
};

using E = ZbarEvent;
const std::string kA = "C:\\a", kB = "C:\\b", kC = "C:\\c";

// The first record counts even with a wrong checksum, while record 7 with one is refused. A
// refused record does not use up its sequence: torn record 2 reports nothing, and the whole record
// 2 is then shown. A key does use it up, so polling it again yields nothing. Window 0 is accepted
// even when all three places are taken.
TEST(ZbarPoll, RecordSequences) {
  const Scenario scenarios[] = {
      {"the first record is taken without its checksum, and a key waiting in it only shows it",
       {{badChecksum(record(5, '^', kA, kZtree, 'F')), E::ShowEntry, kA}}},
      {"a record with the last sequence is not shown again, even with a new path",
       {{record(5, '@', kA), E::ShowEntry, kA},
        {std::nullopt, E::Nothing, kA},
        {record(5, '@', kB), E::Nothing, kA},
        {record(6, '@', kB), E::ShowEntry, kB}}},
      {"keys act on their header: the path is not read",
       {{record(1, '@', kA), E::ShowEntry, kA},
        {record(2, '^', kB, kZtree, 0x46), E::Key, kA},
        {std::nullopt, E::Nothing, kA},
        {record(3, '~', kB, kZtree, 0x73), E::Key, kA}}},
      {"torn, truncated, oversized, garbled or marked records report nothing and keep the record",
       {{record(1, '@', kA), E::ShowEntry, kA},
        {torn(record(2, '@', kB)), E::Nothing, kA},
        {std::nullopt, E::Nothing, kA},         // still torn: read again, still nothing
        {record(2, '@', kB), E::ShowEntry, kB},  // once whole, the same sequence is shown
        {record(3, '@', kC), E::ShowEntry, kC},
        {record(4, '@', kA).substr(0, 20), E::Nothing, kC},
        {record(5, '@', kA) + std::string(2000, '\x05'), E::Nothing, kC},
        {std::string(300, '\xA5'), E::Nothing, kC},
        {badChecksum(record(7, '@', kA)), E::Nothing, kC},
        {withByte(record(8, '@', kA), kHeaderLengthOffset, 0), E::Nothing, kC},
        {withByte(record(9, '@', kA), kStatusOffset, '-'), E::Nothing, kC},
        {"abc", E::Nothing, kC},
        {"", E::Nothing, kC},
        {record(10, '@', kB), E::ShowEntry, kB}}},
      {"each command character is its event",
       {{record(1, 'Y', kA), E::YCommand, kA},
        {record(2, 'Q', kA), E::Quit, kA},
        {record(3, 'y', kA), E::ShowTransformations, kA},
        {record(4, 'h', kA), E::Hold, kA},
        {record(5, 'w', kB), E::Wait, kB},
        {record(6, 'x', kC), E::ShowEntry, kC}}},
      {"up to three ZTree windows share the file; a fourth is ignored",
       {{record(1, '@', kA, kZtree), E::ShowEntry, kA},
        {record(2, '@', kB, 0x222), E::ShowEntry, kB},
        {record(3, '@', kC, 0x333), E::ShowEntry, kC},
        {record(4, '@', kA, 0x444), E::Nothing, kC},
        {record(5, '@', kA, 0x222), E::ShowEntry, kA},
        {record(6, '@', kB, 0), E::ShowEntry, kB}}},
  };
  for (const Scenario& s : scenarios) {
    ZbarFixture z;
    int n = 0;
    for (const Tick& t : s.ticks) {
      if (t.file) z.put(*t.file);
      EXPECT_EQ(z.poll(), t.event) << s.what << ", tick " << n;
      EXPECT_EQ(path(z.link), t.shown) << s.what;
      ++n;
    }
  }
}

// ZTree's mode letter follows the header on every tick, also under the same sequence; a record
// marked invalid changes nothing, its mode letter included.
TEST(ZbarPoll, ModeLetterFollowsValidHeadersOnly) {
  ZbarFixture z;
  // Polled once so that sequence 5 is known; the next record then differs in its mode byte alone.
  z.put(record(5));
  z.poll();
  z.put(withByte(record(5), kModeOffset, 'v'));
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_EQ(ztreeMode(z.link), 'v');
  // Both the sequence and the mode letter are new here, yet the '-' in the status byte keeps 'v'
  // in place.
  z.put(withByte(withByte(record(6), kModeOffset, 'x'), kStatusOffset, '-'));
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_EQ(ztreeMode(z.link), 'v');
}

TEST(ZbarPoll, KeyFromZtreeCarriesItsClassAndCode) {
  ZbarFixture z;
  // A plain record goes first, since a key in the first record would only show its entry.
  z.put(record(1));
  z.poll();
  z.put(record(2, '^', kA, kZtree, 0x46));
  ASSERT_EQ(z.poll(), E::Key);
  EXPECT_TRUE(z.link.pendingKey.pending);
  EXPECT_EQ(z.link.pendingKey.commandClass, kClassCtrlFromZtree);
  EXPECT_EQ(z.link.pendingKey.code, 0x46);
  z.put(record(3, '~', kA, kZtree, 0x73));
  ASSERT_EQ(z.poll(), E::Key);
  EXPECT_EQ(z.link.pendingKey.commandClass, kClassAltFromZtree);
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_FALSE(z.link.pendingKey.pending);  // cleared by every poll
}

TEST(ZbarPoll, WithoutZtreeOnlyTheOneShotReadLooks) {
  ZbarFixture z;
  z.link.ztreeWindow = 0;
  z.link.ztreeInstances = {};
  z.put(record(1, '@', kA, 0));
  EXPECT_EQ(z.poll(), E::Nothing);
  z.link.readOnce = true;
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_FALSE(z.link.readOnce);
  // Sequence 2 is new, but the poll before used up readOnce, so the path stays.
  z.put(record(2, '@', kB, 0));
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_EQ(path(z.link), kA);
}

TEST(ZbarPoll, MissingFileIsTriedAgainAndThenKeptOpen) {
  ZbarFixture z;
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_FALSE(z.link.zbarHandle);
  z.put(record(1));
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_TRUE(z.link.zbarHandle);
  // ZTree writes through its own handle; the viewer's handle shares reading and writing with it.
  platform::OpenMode ztreeMode;
  ztreeMode.access = platform::AccessReadWrite;
  ztreeMode.share = platform::ShareReadWrite;
  EXPECT_TRUE(z.fs.open(kZbarPath, ztreeMode));
}

// /rm: no ZTree window is needed, and the path's drive letter goes through the pairs.
TEST(ZbarPoll, RemoteModeRemapsTheDriveLetter) {
  struct Case {
    std::string path, shown;
  } cases[] = {{"C:\\x", "V:\\x"}, {"D:\\x", "W:\\x"}, {"E:\\x", "E:\\x"}, {"Z:\\x", "C:\\x"}};
  for (const auto& c : cases) {
    ZbarFixture z;
    z.link.ztreeWindow = 0;
    z.link.ztreeInstances = {};
    // Read in pairs: C to V, D to W, Z to C. E has no pair and stays, and Z ends at C without
    // going on to V, since a path is mapped once.
    z.link.driveMap = "CVDWZC";
    z.put(record(1, '@', c.path, 0));
    EXPECT_EQ(z.poll(), E::ShowEntry);
    EXPECT_EQ(path(z.link), c.shown);
  }
}

TEST(ZbarPoll, FrozenTakesSequencesButShowsNothingUntilUnfrozen) {
  ZbarFixture z;
  z.put(record(1, '@', kA));
  z.poll();
  toggleFreeze(z.link);
  z.put(record(2, '@', kB));
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_EQ(z.link.lastSequence, 2);
  z.put(record(3, '^', kB, kZtree, 0x46));
  EXPECT_EQ(z.poll(), E::Key);  // keys still work: unfreezing is one
  z.put(record(4, '@', kC));
  EXPECT_EQ(z.poll(), E::Nothing);
  EXPECT_EQ(path(z.link), kA);
  // Sequence 4 was already taken while frozen, so an ordinary poll would find nothing new.
  // Unfreezing makes the next poll show the file's current record once; record 2, overwritten
  // meanwhile, is skipped.
  toggleFreeze(z.link);
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(path(z.link), kC);
  EXPECT_EQ(z.poll(), E::Nothing);
}

TEST(ZbarPoll, ReloadRequests) {
  ZbarFixture z;
  z.put(record(1, '@', kA));
  z.poll();
  z.put(record(1, '@', kB));  // the same sequence: only a request reads it
  z.link.reloadRequest = ReloadRequest::Refresh;
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(path(z.link), kB);
  EXPECT_EQ(z.link.reloadRequest, ReloadRequest::None);
  EXPECT_EQ(z.poll(), E::Nothing);
  // Unlike Refresh, Original outlives the poll, and newSequence is false because the sequence is
  // still 1. The next new record ends the request.
  z.link.reloadRequest = ReloadRequest::Original;
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(z.link.reloadRequest, ReloadRequest::Original);  // the translation step clears it
  EXPECT_FALSE(z.link.newSequence);
  z.put(record(2, '@', kC));
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(z.link.reloadRequest, ReloadRequest::None);
  EXPECT_TRUE(z.link.newSequence);
}

TEST(ZbarPoll, AutoRefreshReloadsTheSameFileEvery35Ticks) {
  ZbarFixture z;
  z.put(record(1, '@', kA));
  z.poll();
  z.link.followState = FollowState::AutoRefresh;
  z.link.autoRefreshCountdown = kAutoRefreshTicks;
  // 34 quiet polls, then the 35th reloads and starts the count again.
  for (int tick = 1; tick < 35; ++tick) ASSERT_EQ(z.poll(), E::Nothing) << tick;
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(z.link.reloadRequest, ReloadRequest::Original);
  EXPECT_EQ(z.link.autoRefreshCountdown, kAutoRefreshTicks);
  // A new record keeps the file shown: only its header is taken.
  z.put(record(2, '@', kB));
  // The countdown has just restarted, so this event comes from sequence 2 and not from a timed
  // reload.
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(path(z.link), kA);
  EXPECT_EQ(loadLe16(&z.link.record[kSequenceOffset]), 2);
}

// A new "Y" record in auto-refresh is read whole: its own command line runs, not the last one.
TEST(ZbarPoll, AutoRefreshReadsANewYCommandWhole) {
  ZbarFixture z;
  ZbarFields first = fields(1, 'Y', kA);
  // The old and new lines are equally long, so a leftover of the first would show only in the text
  // itself.
  first.commandText = "Qsear,t,y,old,\r";
  z.put(writeZbarRecord(first));
  z.poll();
  z.link.followState = FollowState::AutoRefresh;
  ZbarFields second = fields(2, 'Y', kB);
  second.commandText = "Qsear,t,y,new,\r";
  z.put(writeZbarRecord(second));
  EXPECT_EQ(z.poll(), E::YCommand);
  EXPECT_EQ(commandText(z.link), second.commandText);
  // Unlike the '@' record in the test before, a 'Y' record replaces the kept path too.
  EXPECT_EQ(path(z.link), kB);
}

// With /rm the kept path is not mapped a second time by auto-refresh (C->V, then not V->W).
TEST(ZbarPoll, AutoRefreshDoesNotRemapTwice) {
  ZbarFixture z;
  z.link.driveMap = "CVVW";
  z.put(record(1, '@', "C:\\x"));
  z.poll();
  z.link.followState = FollowState::AutoRefresh;
  z.link.autoRefreshCountdown = 1;
  EXPECT_EQ(z.poll(), E::ShowEntry);
  EXPECT_EQ(path(z.link), "V:\\x");
}

TEST(ZbarPoll, PathFormsForOpeningAndDisplay) {
  platform::FakeCodePages codePages;
  // The bytes C3 A9 become U+00E9 and E9, and E2 82 AC becomes U+20AC and 80. A character the code
  // page lacks turns into a question mark in the narrow form only. Bytes that are not UTF-8, or 3
  // + 402 = 405 characters, give empty forms, though the poll still reports the entry.
  struct Case {
    std::string utf8;
    std::u16string wide;
    std::string ansi;
  } cases[] = {
      {"C:\\caf\xC3\xA9 \xE2\x82\xAC.txt", u"C:\\caf\u00E9 \u20AC.txt", "C:\\caf\xE9 \x80.txt"},
      {"C:\\\xE6\x97\xA5.txt", u"C:\\\u65E5.txt", "C:\\?.txt"},
      {"C:\\\xC3(", u"", ""},                                    // not UTF-8
      {"C:\\" + std::string(402, 'n'), std::u16string(), ""},  // 405 characters
  };
  for (const auto& c : cases) {
    ZbarFixture z;
    z.put(record(1, '@', c.utf8));
    ASSERT_EQ(z.poll(), E::ShowEntry);
    EXPECT_EQ(pathWide(z.link, codePages), c.wide);
    EXPECT_EQ(pathAnsi(z.link, codePages), c.ansi);
    // Both forms have been asked for by now, so one kept from the first record would show up here.
    z.put(record(2, '@', "C:\\b"));
    z.poll();
    EXPECT_EQ(pathWide(z.link, codePages), u"C:\\b");  // dropped with the new record
  }
}

}  // namespace
}  // namespace ovra::viewer::ztree
