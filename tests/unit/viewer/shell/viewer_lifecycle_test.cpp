// The viewer's start-up, tick and shutdown on the fake system: the files it makes and leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_os.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/ztree_duties.h"
#include "recording_window.h"
#include "tests/unit/little_endian.h"

namespace ovra::viewer::shell {
namespace {

using testing::RecordingWindow;
using namespace platform;

struct System : FakeOs {

  System() {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    self.resources[kWatchdogResource] = "watchdog program";
    self.resources[kSoundPlayerResource] = "sound player program";
  }
  std::optional<StartStage> start(Viewer& v, const char* commandLine = "C:\\Ovra\\Ovra.exe") {
    return StartViewer(v, os, self, commandLine, 0);
  }
  std::string file(const char* name) const { return files.readFile(std::string("C:\\Ovra\\") + name); }
  bool has(const char* name) const { return files.exists(std::string("C:\\Ovra\\") + name); }
  void put(const char* name, const std::string& bytes) const { files.writeFile(std::string("C:\\Ovra\\") + name, bytes); }
};

using ovra::testing::le32;

TEST(ViewerStart, FirstStartMakesItsFilesAndStartsTheWatchdog) {
  System sys;
  sys.put("fail.dat", "mall\r\n");
  Viewer v;
  ASSERT_EQ(sys.start(v), std::nullopt);
  EXPECT_EQ(sys.file("Ovra.flg"), std::string(1, '\0'));
  EXPECT_EQ(sys.file("Ovra.wdw"), "WN0=" + le32(1234) + le32(5000) + "C:\\" + '\0');
  EXPECT_EQ(sys.file("Ovwd.exe"), "watchdog program");
  EXPECT_EQ(sys.file("Ovsd.exe"), "sound player program");
  EXPECT_EQ(sys.file("zbar.dat"), ztree::neutralZbarRecord());
  EXPECT_FALSE(sys.has("fail.dat"));
  EXPECT_FALSE(sys.has("Ovra.ini"));
  ASSERT_EQ(sys.processes.started().size(), 1u);
  EXPECT_EQ(sys.processes.started()[0].request.applicationName, "C:\\Ovra\\Ovwd.exe");
  EXPECT_EQ(sys.processes.started()[0].request.commandLine, "");
  EXPECT_EQ(sys.processes.started()[0].request.currentDirectory, "C:\\Ovra\\");
  EXPECT_EQ(sys.self.priorityNow, platform::PriorityClass::BelowNormal);
  EXPECT_TRUE(sys.self.criticalErrorDialogsSuppressed);
}

TEST(ViewerStart, FailedStartsReportTheirStage) {
  struct Case {
    const char* what;
    void (*prepare)(System&);
    const char* stage;
    bool heartbeatRemoved;
  } cases[] = {
      {"unknown platform", [](System& s) { s.self.platformId = 3; }, "wgOS", true},
      {"Ovra.ini of 31 bytes", [](System& s) { s.put("Ovra.ini", std::string(31, 'x')); }, "bini", true},
      {"window stored at x = 1700",
       [](System& s) {
         settings::SettingsRecord r = settings::defaultSettingsRecord();
         r.setWord(0, 1700);
         s.put("Ovra.ini", std::string(r.bytes.begin(), r.bytes.end()));
       },
       "Pini", true},
  };
  for (const auto& c : cases) {
    System sys;
    sys.put("Ovra.wdw", "old heartbeat record");
    c.prepare(sys);
    Viewer v;
    EXPECT_NE(sys.start(v), std::nullopt) << c.what;
    EXPECT_EQ(sys.file("fail.dat"), std::string(c.stage) + "\r\n") << c.what;
    EXPECT_EQ(!sys.has("Ovra.wdw"), c.heartbeatRemoved) << c.what;
  }
}

TEST(ViewerStart, ShortSettingsFileIsDeletedSoTheNextStartSucceeds) {
  System sys;
  sys.put("Ovra.ini", std::string(31, 'x'));
  Viewer first;
  EXPECT_EQ(sys.start(first), StartStage::ShortIni);
  EXPECT_FALSE(sys.has("Ovra.ini"));
  first.lockFile.reset();
  Viewer second;
  EXPECT_EQ(sys.start(second), std::nullopt);
  EXPECT_FALSE(sys.has("fail.dat"));
}

TEST(ViewerStart, SecondViewerInTheSameFolderIsRefusedAndDisturbsNothing) {
  System sys;
  Viewer first;
  ASSERT_EQ(sys.start(first), std::nullopt);
  const std::string heartbeat = sys.file("Ovra.wdw");
  sys.clock.advance(1000);
  Viewer second;
  EXPECT_EQ(sys.start(second), StartStage::Busy);
  EXPECT_EQ(sys.file("fail.dat"), "Qbsy\r\n");
  EXPECT_EQ(sys.file("Ovra.wdw"), heartbeat);
}

TEST(ViewerStart, StoredSettingsAreAppliedAndTheCommandLineStored) {
  System sys;
  settings::SettingsRecord r = settings::defaultSettingsRecord();
  r.setWord(2, 120);
  r.setWord(3, 30);
  const std::string text = "Vm1018o$--115200";
  std::copy(text.begin(), text.end(), r.bytes.begin() + 16);
  sys.put("Ovra.ini", std::string(r.bytes.begin(), r.bytes.end()));
  Viewer v;
  ASSERT_EQ(sys.start(v, "C:\\Ovra\\Ovra.exe /pu /mi"), std::nullopt);
  EXPECT_EQ(v.screen.geometry.columns, 120);
  EXPECT_EQ(v.screen.geometry.cellWidth, 10);
  EXPECT_EQ(v.screen.colors.current, 3);
  EXPECT_EQ(sys.file("Ovra.ini").substr(32), std::string("C:\\Ovra\\Ovra.exe /pu /mi") + '\0');
  EXPECT_EQ(sys.self.priorityNow, platform::PriorityClass::Normal);
}

// 'M' in the focus byte starts with redirection on and the focus handed back to ZTree as soon as
// one is known; 'a' in the character-set byte draws the views and the bottom line in ANSI.
TEST(ViewerStart, StoredRedirectionAndCharacterSetAreUsed) {
  System sys;
  settings::SettingsRecord r = settings::defaultSettingsRecord();
  const std::string text = "VM0512a!--115200";
  std::copy(text.begin(), text.end(), r.bytes.begin() + 16);
  sys.put("Ovra.ini", std::string(r.bytes.begin(), r.bytes.end()));
  Viewer v;
  ASSERT_EQ(sys.start(v), std::nullopt);
  EXPECT_TRUE(v.settings.focusRedirection);
  EXPECT_TRUE(v.view.oemAnsiSwap);
  honourFocusBackRequest(v);  // no ZTree yet: the request waits
  EXPECT_EQ(v.placement.focusReturnCountdown, 0);
  v.zbar.ztreeWindow = 0x100;
  honourFocusBackRequest(v);
  EXPECT_EQ(v.placement.focusReturnCountdown, 1);
  EXPECT_FALSE(v.placement.focusBackRequest);
}

TEST(ViewerStart, RemoteModeFollowsTheZbarOfTheGivenFolder) {
  System sys;
  Viewer v;
  ASSERT_EQ(sys.start(v, "Ovra.exe /zdD:\\ZTree /rmcv,dw"), std::nullopt);
  EXPECT_EQ(v.zbar.zbarPath, "d:\\ztree\\zbar.dat");
  EXPECT_EQ(v.zbar.driveMap, "CVDW");
  EXPECT_EQ(v.switches.quitWithZtree, settings::QuitWithZtree::Requested);
  EXPECT_TRUE(sys.has("zbar.dat"));  // the viewer's own record is written all the same
}

TEST(ViewerStart, AKilledLoadOfThePreviousRunIsRemembered) {
  System sys;
  sys.put("Ovra.wdw", "WN1-" + le32(7) + le32(9) + "C:\\pics\\bad.jpg" + '\0');
  Viewer v;
  ASSERT_EQ(sys.start(v), std::nullopt);
  EXPECT_EQ(v.damagedImagePath, "C:\\pics\\bad.jpg");
}

TEST(ViewerShutdown, LeavesTheSettingsAndRemovesWhatOnlyARunningViewerNeeds) {
  System sys;
  Viewer v;
  ASSERT_TRUE(startTickTimer(v, sys.timers));
  ASSERT_EQ(sys.start(v), std::nullopt);
  ASSERT_TRUE(v.fileWindow && v.workBuffer && v.screen.frameBuffer.allocated() && v.screen.backgroundBuffer.allocated());
  ShutdownViewer(v, sys.os);
  ShutdownViewer(v, sys.os);  // a second call does nothing
  const std::string ini = sys.file("Ovra.ini");
  ASSERT_EQ(ini.size(), 32u);
  EXPECT_EQ(ini.substr(0, 16), std::string("\xD6\x01\0\0\x4B\0\x28\0\xD6\x01\0\0\x64\0\x28\0", 16));
  EXPECT_EQ(ini.substr(16), "Vm0512o!--000000");
  EXPECT_FALSE(sys.has("Ovra.wdw"));
  EXPECT_FALSE(sys.has("Ovra.flg"));
  EXPECT_FALSE(sys.has("Ovsd.exe"));
  EXPECT_TRUE(sys.has("Ovwd.exe"));  // the exit sequence deletes it after its pause
  EXPECT_EQ(v.fileWindow, nullptr);
  EXPECT_EQ(v.workBuffer, nullptr);
  EXPECT_FALSE(v.screen.frameBuffer.allocated());
  EXPECT_FALSE(v.screen.backgroundBuffer.allocated());
  EXPECT_EQ(sys.timers.stops, 1);
  EXPECT_TRUE(sys.timers.running.empty());
}

// The end of the session: asked, the viewer saves its settings and holds everything else, since
// the end may yet be called off (then nothing changes); the end itself releases what a close
// releases, and a second end message or the close after it is harmless.
TEST(ViewerShutdown, TheSessionsEndSavesWhenAskedAndReleasesWhenItEnds) {
  System sys;
  Viewer v;
  ASSERT_TRUE(startTickTimer(v, sys.timers));
  ASSERT_EQ(sys.start(v), std::nullopt);
  const auto holdsEverything = [&] {
    return v.fileWindow && v.workBuffer && v.screen.frameBuffer.allocated() && sys.has("Ovra.wdw") &&
           sys.has("Ovra.flg") && sys.has("Ovsd.exe") && !sys.timers.running.empty() && !v.shutDown;
  };
  onSessionEnd(v, sys.os, SessionEnd::Asked);
  EXPECT_EQ(sys.file("Ovra.ini").size(), 32u);
  EXPECT_TRUE(holdsEverything());
  sys.files.remove("C:\\Ovra\\Ovra.ini");
  onSessionEnd(v, sys.os, SessionEnd::CalledOff);
  EXPECT_FALSE(sys.has("Ovra.ini"));
  EXPECT_TRUE(holdsEverything());

  onSessionEnd(v, sys.os, SessionEnd::Ending);
  EXPECT_EQ(sys.file("Ovra.ini").size(), 32u);
  EXPECT_TRUE(v.shutDown);
  EXPECT_EQ(v.fileWindow, nullptr);
  EXPECT_EQ(v.workBuffer, nullptr);
  EXPECT_FALSE(sys.has("Ovra.wdw") || sys.has("Ovra.flg") || sys.has("Ovsd.exe"));
  EXPECT_EQ(sys.timers.stops, 1);
  onSessionEnd(v, sys.os, SessionEnd::Ending);
  ShutdownViewer(v, sys.os);  // and the window's own close after it
  EXPECT_EQ(sys.timers.stops, 1);
}

// The tick's timer stops in the middle of the releases: after the settings are saved and the
// screen buffers and the file window went back, before the work buffer and before the files of a
// running viewer are deleted.
TEST(ViewerShutdown, StopsTheTickBetweenTheFileWindowAndTheWorkBuffer) {
  System sys;
  Viewer v;
  ASSERT_TRUE(startTickTimer(v, sys.timers));
  EXPECT_EQ(sys.timers.running, (std::map<uint32_t, uint32_t>{{13, 10}}));
  ASSERT_EQ(sys.start(v), std::nullopt);
  std::vector<std::string> seen;
  sys.timers.onStop = [&](uint32_t) {
    const auto note = [&](const char* what, bool yes) { if (yes) seen.push_back(what); };
    note("settings saved", sys.file("Ovra.ini").size() == 32);
    note("screen bitmap held", v.screen.frameBuffer.allocated());
    note("file window held", v.fileWindow != nullptr);
    note("second screen buffer held", v.screen.backgroundBuffer.allocated());
    note("work buffer held", v.workBuffer != nullptr);
    note("heartbeat there", sys.has("Ovra.wdw"));
    note("lock there", sys.has("Ovra.flg"));
  };
  ShutdownViewer(v, sys.os);
  EXPECT_EQ(seen, (std::vector<std::string>{"settings saved", "work buffer held", "heartbeat there", "lock there"}));
}

// An Ovra.ini holding Com mode: the screen is drawn in View mode throughout and the 'C' is kept.
TEST(ViewerShutdown, AStoredComModeIsShownAsViewModeAndSavedBack) {
  System sys;
  settings::SettingsRecord r = settings::defaultSettingsRecord();
  r.bytes[16] = 'C';
  sys.put("Ovra.ini", std::string(r.bytes.begin(), r.bytes.end()));
  Viewer v;
  ASSERT_EQ(sys.start(v), std::nullopt);
  RecordingWindow window;
  screen::ScreenPainters painters;
  TimerTick(v, sys.os, window, painters);
  EXPECT_FALSE(v.screen.mode.comMode);
  ShutdownViewer(v, sys.os);
  EXPECT_EQ(sys.file("Ovra.ini")[16], 'C');
}

// The viewer closes itself when its watchdog's program file can be deleted (no watchdog runs):
// first after 51 idle ticks, never while the file is held by a running watchdog.
TEST(ViewerTick, ClosesWhenTheWatchdogIsGone) {
  for (const bool watchdogRuns : {true, false}) {
    System sys;
    Viewer v;
    ASSERT_EQ(sys.start(v), std::nullopt);
    std::unique_ptr<File> running;
    if (watchdogRuns) {
      OpenMode m;
      m.share = ShareRead;
      running = sys.files.open("C:\\Ovra\\Ovwd.exe", m);
    }
    RecordingWindow window;
    screen::ScreenPainters painters;
    int ticks = 0;
    while (window.count("close") == 0 && ticks < 300) {
      TimerTick(v, sys.os, window, painters);
      ++ticks;
    }
    if (watchdogRuns) {
      EXPECT_EQ(window.count("close"), 0);
    } else {
      EXPECT_GE(ticks, 51);
      EXPECT_LE(ticks, 60);
    }
    EXPECT_GE(window.invalidations, 1);
  }
}

// The idle duties run on the 51st idle tick and then on every 21st: an output file that has gone
// is let go, and a watchdog that has gone closes the viewer. A tick that paints (or waits for a new
// layout) is not idle and does not count.
TEST(ViewerTick, TheIdleDutiesRunOnThe51stIdleTickThenOnEvery21st) {
  System sys;
  Viewer v;
  ASSERT_EQ(sys.start(v), std::nullopt);
  OpenMode held;
  held.share = ShareRead;
  std::unique_ptr<File> watchdog = sys.files.open("C:\\Ovra\\Ovwd.exe", held);  // it runs
  RecordingWindow window;
  screen::ScreenPainters painters;
  int idleTicks = 0;
  auto tick = [&] {
    const int painted = window.invalidations;
    const bool settling = v.screen.backgroundCountdown > 0;
    TimerTick(v, sys.os, window, painters);
    if (!settling && window.invalidations == painted) ++idleTicks;
  };
  constexpr char kGone[] = "C:\\Ovra\\gone.txt";  // an output file deleted behind the viewer's back
  std::vector<int> outputChecks;
  v.transform.output.name = kGone;
  while (outputChecks.size() < 3 && idleTicks < 200) {
    tick();
    if (!v.transform.output.name.empty()) continue;
    outputChecks.push_back(idleTicks);
    v.transform.output.name = kGone;
  }
  EXPECT_EQ(outputChecks, (std::vector<int>{51, 72, 93}));
  EXPECT_EQ(window.count("close"), 0);
  watchdog.reset();  // the watchdog ends
  while (window.count("close") == 0 && idleTicks < 200) tick();
  EXPECT_EQ(idleTicks, 114);
  ShutdownViewer(v, sys.os);
}

TEST(ViewerTick, StartMinimizedOnTheFourthTick) {
  System sys;
  Viewer v;
  ASSERT_EQ(sys.start(v, "Ovra.exe /MI"), std::nullopt);
  RecordingWindow window;
  screen::ScreenPainters painters;
  for (int i = 0; i < 3; ++i) TimerTick(v, sys.os, window, painters);
  EXPECT_EQ(window.count("minimize"), 0);
  TimerTick(v, sys.os, window, painters);
  EXPECT_EQ(window.count("minimize"), 1);
}

}  // namespace
}  // namespace ovra::viewer::shell
