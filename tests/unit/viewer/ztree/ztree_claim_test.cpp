// Finding and claiming ZTree on the fake desktop, processes and files: the search per family of
// Windows, the lock, the acknowledgement, the loss, the next instance and the quit rule.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_processes.h"
#include "tests/unit/viewer/ztree/zbar_fixture.h"
#include "viewer/ztree/ztree_claim.h"

namespace ovra::viewer::ztree {
namespace {

using platform::Disposition;
using platform::openMode;

constexpr platform::WindowHandle kWindowA = 0x100, kWindowB = 0x200;
constexpr char kConsole[] = "ConsoleWindowClass";

struct ClaimFixture {
  platform::FakeFileSystem files;
  platform::FakeClock clock{0};
  platform::FakeProcesses processes{clock};
  platform::FakeDesktop desktop;
  ZbarLink link;
  ZtreeClaim claim;

  explicit ClaimFixture(OsFamily family = OsFamily::NtOther) {
    for (const char* folder : {"c:\\ovra", "c:\\zt", "c:\\zt2"})
      std::filesystem::create_directories(files.hostPath(folder));
    claim.osFamily = family;
    claim.ownZbarPath = "c:\\ovra\\zbar.dat";
    EXPECT_TRUE(startZbarLink(link, files, claim.ownZbarPath));
    files.writeFile("c:\\zt\\zbar.dat", record(0x0105, '@', "C:\\a", kWindowA));
  }
  // A ZTree as the NT family shows it: its console window owned by ztw.exe itself.
  void addZtree(platform::WindowHandle window, uint32_t processId, const std::string& executable,
                const std::string& title = "ZTreeWin - C:\\") {
    desktop.add(window, kConsole, title, processId);
    processes.add(processId, executable);
  }
  LinkChange tick() { return keepLink(claim, link, {files, processes, desktop}); }
  bool lockHeld(const std::string& folder) {
    return files.exists(folder + "ztr.flg") &&
           !files.open(folder + "ztr.flg", openMode(platform::AccessReadWrite, platform::ShareRead, Disposition::OpenAlways));
  }
};

void expectClaimed(ClaimFixture& f, platform::WindowHandle window, const std::string& folder) {
  EXPECT_EQ(f.link.ztreeWindow, window);
  EXPECT_EQ(f.link.ztreeInstances[0], window);
  EXPECT_EQ(f.claim.ztreeDirectory, folder);
  EXPECT_EQ(f.link.zbarPath, folder + "zbar.dat");
  EXPECT_TRUE(f.lockHeld(folder));
  EXPECT_TRUE(f.link.fileEventPending);
  EXPECT_EQ(f.claim.mouseOverZtree, kMouseUnwritten);
}

// Each family finds ZTree its own way: NtOther by the window owner's module path, Nt5 by the
// snapshot's bare name and then the module path, Win9x by a later ztw.exe in the snapshot (the
// console window belongs to a helper process there). The module path is asked with inspecting
// rights only: a ZTree whose process refuses the right to end it is found all the same.
TEST(ZtreeClaim, EachFamilyClaimsZtreeAndAcknowledgesItsRecord) {
  struct Case {
    OsFamily family;
    void (*prepare)(ClaimFixture&);
  } cases[] = {
      {OsFamily::NtOther,
       [](ClaimFixture& f) {
         f.addZtree(kWindowA, 20, "C:\\ZT\\ZTW.EXE");
         f.processes.add(20, "C:\\ZT\\ZTW.EXE").controllable = false;
       }},
      {OsFamily::Nt5,
       [](ClaimFixture& f) {
         f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
         auto& ztree = f.processes.add(20, "C:\\ZT\\ztw.exe");
         ztree.snapshotName = "ztw.exe";
         ztree.controllable = false;
       }},
      {OsFamily::Win9x,
       [](ClaimFixture& f) {
         f.desktop.add(kWindowA, "tty", "ZTreeWin", 10);
         f.processes.add(10, "C:\\WINDOWS\\SYSTEM\\WINOA386.MOD").executableKnown = false;
         f.processes.add(11, "C:\\ZT\\ZTW.EXE").executableKnown = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.family));
    ClaimFixture f(c.family);
    c.prepare(f);
    f.files.writeFile("c:\\zt\\ztw.ini", std::string(600, 'i'));
    f.claim.quitWithZtree = QuitWithZtree::Requested;
    EXPECT_EQ(f.tick(), LinkChange::Claimed);
    expectClaimed(f, kWindowA, "c:\\zt\\");
    EXPECT_EQ(f.files.readFile("c:\\zt\\zbar.dat"), record(0x0104, '@', "C:\\a", kWindowA));
    EXPECT_EQ(f.claim.quitWithZtree, QuitWithZtree::Armed);
    EXPECT_TRUE(f.claim.newColors);
    EXPECT_EQ(f.claim.ztreeIniSize, kZtreeIniRead);
    // The next poll shows the acknowledged record.
    EXPECT_EQ(pollZbar(f.link, f.files), ZbarEvent::ShowEntry);
    EXPECT_EQ(path(f.link), "C:\\a");
  }
}

// Only console windows whose title holds "ZTreeWin" (as written) and whose program is ztw.exe.
TEST(ZtreeClaim, CandidatesNeedTheTitleTheClassAndTheProgram) {
  struct Case {
    const char* className;
    const char* title;
    const char* executable;
    bool claimed;
  } cases[] = {
      {kConsole, "ZTreeWin", "C:\\ZT\\ztw.exe", true},
      {kConsole, "[1] ZTreeWin 2.1 C:\\DATA", "C:\\ZT\\ztw.exe", true},
      {kConsole, "ZTreeWi", "C:\\ZT\\ztw.exe", false},
      {kConsole, "ztreewin", "C:\\ZT\\ztw.exe", false},
      {"tty", "ZTreeWin", "C:\\ZT\\ztw.exe", false},
      {kConsole, "ZTreeWin", "C:\\ZT\\notztw.exe", false},
      {kConsole, "ZTreeWin", "C:\\ZT\\ztw.exe.bak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ClaimFixture f;
    f.desktop.add(kWindowA, c.className, c.title, 20);
    f.processes.add(20, c.executable);
    EXPECT_EQ(f.tick(), c.claimed ? LinkChange::Claimed : LinkChange::None);
    EXPECT_EQ(f.link.ztreeWindow, c.claimed ? kWindowA : 0u);
  }
}

TEST(ZtreeClaim, SearchRunsEveryFourthTickAndNotInRemoteMode) {
  ClaimFixture f;
  f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  f.claim.searchPhase = kSearchAfterLoss;
  for (const bool wraps : {false, false, true}) {
    EXPECT_EQ(f.tick(), LinkChange::None);
    EXPECT_EQ(searchPhaseWraps(f.claim), wraps);
  }
  EXPECT_EQ(f.claim.searchPhase, kSearchEvery);
  EXPECT_EQ(f.tick(), LinkChange::Claimed);

  ClaimFixture remote;
  remote.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  remote.claim.remote = true;
  EXPECT_EQ(remote.tick(), LinkChange::None);
  EXPECT_FALSE(remote.files.exists("c:\\zt\\ztr.flg"));
}

// A folder another viewer holds is skipped: NtOther gives up for the tick, the snapshot's walk
// goes on to the next ZTree.
TEST(ZtreeClaim, AHeldFolderIsSkipped) {
  for (const OsFamily family : {OsFamily::NtOther, OsFamily::Nt5}) {
    SCOPED_TRACE(int(family));
    ClaimFixture f(family);
    f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
    f.addZtree(kWindowB, 30, "C:\\ZT2\\ztw.exe");
    const auto otherViewer = f.files.open(
        "c:\\zt\\ztr.flg", openMode(platform::AccessReadWrite, platform::ShareRead, Disposition::OpenAlways));
    ASSERT_TRUE(otherViewer);
    if (family == OsFamily::NtOther) {
      EXPECT_EQ(f.tick(), LinkChange::None);
      EXPECT_EQ(f.link.ztreeWindow, 0u);
    } else {
      EXPECT_EQ(f.tick(), LinkChange::Claimed);
      expectClaimed(f, kWindowB, "c:\\zt2\\");
    }
  }
}

TEST(ZtreeClaim, ZdAcceptsOnlyItsFolder) {
  ClaimFixture f;
  f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  f.claim.zdDirectory = "c:\\zt2\\";
  EXPECT_EQ(f.tick(), LinkChange::None);
  EXPECT_FALSE(f.files.exists("c:\\zt\\ztr.flg"));
  f.addZtree(kWindowB, 30, "C:\\ZT2\\ztw.exe");
  EXPECT_EQ(f.tick(), LinkChange::None);  // NtOther: the refused first candidate ends the search
  f.desktop.close(kWindowA);
  EXPECT_EQ(f.tick(), LinkChange::Claimed);
  expectClaimed(f, kWindowB, "c:\\zt2\\");
}

TEST(ZtreeClaim, LosingZtreeReleasesTheFolderAndReadsTheOwnRecordOnce) {
  ClaimFixture f;
  f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  ASSERT_EQ(f.tick(), LinkChange::Claimed);
  EXPECT_EQ(pollZbar(f.link, f.files), ZbarEvent::ShowEntry);
  EXPECT_EQ(f.tick(), LinkChange::None);  // still there

  f.desktop.close(kWindowA);
  EXPECT_EQ(f.tick(), LinkChange::Lost);
  EXPECT_FALSE(f.files.exists("c:\\zt\\ztr.flg"));
  EXPECT_EQ(f.link.ztreeWindow, 0u);
  EXPECT_FALSE(f.link.fileEventPending);
  EXPECT_EQ(f.link.zbarPath, "c:\\ovra\\zbar.dat");
  EXPECT_EQ(f.claim.searchPhase, kSearchAfterLoss);
  // The own neutral record is shown once, then nothing more without a ZTree.
  f.files.writeFile("c:\\ovra\\zbar.dat", record(7, '@', "X:\\", 0));
  EXPECT_EQ(pollZbar(f.link, f.files), ZbarEvent::ShowEntry);
  EXPECT_EQ(path(f.link), "X:\\");
  EXPECT_EQ(pollZbar(f.link, f.files), ZbarEvent::Nothing);
}

TEST(ZtreeClaim, LosingZtreeWithQuitArmedAsksToQuitUnlessFrozen) {
  for (const FollowState state : {FollowState::Following, FollowState::Frozen}) {
    ClaimFixture f;
    f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
    f.claim.quitWithZtree = QuitWithZtree::Requested;
    ASSERT_EQ(f.tick(), LinkChange::Claimed);
    f.link.followState = state;
    f.desktop.close(kWindowA);
    EXPECT_EQ(f.tick(), LinkChange::Quit);
    const bool frozen = state == FollowState::Frozen;
    EXPECT_EQ(quitRuleCloses(f.claim, f.link), !frozen);
    EXPECT_EQ(f.claim.quitWithZtree, frozen ? QuitWithZtree::Off : QuitWithZtree::Armed);
    EXPECT_EQ(f.link.followState, FollowState::Following);
  }
}

TEST(ZtreeClaim, QuitRecordArmsOnlyARequestedQuit) {
  ZtreeClaim c;
  EXPECT_FALSE(takeQuitRecord(c));
  c.quitWithZtree = QuitWithZtree::Requested;
  EXPECT_TRUE(takeQuitRecord(c));
  EXPECT_EQ(c.quitWithZtree, QuitWithZtree::Armed);
  EXPECT_FALSE(takeQuitRecord(c));  // armed by a claim: the record is shown like "@"
  switchQuitWithZtree(c);
  EXPECT_EQ(c.quitWithZtree, QuitWithZtree::Off);
  switchQuitWithZtree(c);
  EXPECT_EQ(c.quitWithZtree, QuitWithZtree::Armed);
}

// Another instance of the claimed folder that wrote records takes over without a new search.
TEST(ZtreeClaim, TheNextInstanceOfTheFolderTakesOver) {
  ClaimFixture f;
  f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  ASSERT_EQ(f.tick(), LinkChange::Claimed);
  f.desktop.add(kWindowB, kConsole, "ZTreeWin", 30);
  f.files.writeFile("c:\\zt\\zbar.dat", record(0x0200, '@', "C:\\b", kWindowB));
  ASSERT_EQ(pollZbar(f.link, f.files), ZbarEvent::ShowEntry);
  EXPECT_EQ(f.link.ztreeWindow, kWindowB);
  f.files.writeFile("c:\\zt\\zbar.dat", record(0x0201, '@', "C:\\c", kWindowA));
  ASSERT_EQ(pollZbar(f.link, f.files), ZbarEvent::ShowEntry);
  EXPECT_EQ(f.link.ztreeWindow, kWindowA);

  f.desktop.close(kWindowA);
  EXPECT_EQ(f.tick(), LinkChange::None);
  EXPECT_EQ(f.link.ztreeWindow, kWindowB);
  EXPECT_EQ(f.link.ztreeInstances[0], kWindowB);
  EXPECT_EQ(f.link.ztreeInstances[1], 0u);
  EXPECT_TRUE(f.lockHeld("c:\\zt\\"));
  f.desktop.close(kWindowB);
  EXPECT_EQ(f.tick(), LinkChange::Lost);
}

// ztr.flg holds one byte: written when it changes, and only while a ZTree is claimed.
TEST(ZtreeClaim, MouseOverByteIsWrittenWhenItChanges) {
  ClaimFixture f;
  updateMouseOverZtree(f.claim, f.link, kMouseOverZtree);  // nothing claimed: nothing written
  EXPECT_EQ(f.claim.mouseOverZtree, kMouseElsewhere);
  f.addZtree(kWindowA, 20, "C:\\ZT\\ztw.exe");
  ASSERT_EQ(f.tick(), LinkChange::Claimed);
  EXPECT_EQ(f.files.readFile("c:\\zt\\ztr.flg"), "");
  updateMouseOverZtree(f.claim, f.link, kMouseElsewhere);
  EXPECT_EQ(f.files.readFile("c:\\zt\\ztr.flg"), "0");
  updateMouseOverZtree(f.claim, f.link, kMouseOverZtree);
  EXPECT_EQ(f.files.readFile("c:\\zt\\ztr.flg"), "1");
  releaseZtree(f.claim, f.files);
  EXPECT_FALSE(f.files.exists("c:\\zt\\ztr.flg"));
}

}  // namespace
}  // namespace ovra::viewer::ztree
