/*
 * Runs the watchdog against a fake clock, file system and process list, from the first heartbeat
 * to the restart of the viewer. A test writes a heartbeat record, then alternates clock steps and
 * check() calls: a busy status arms the watchdog, an idle one disarms it, and a false result means
 * that watching is over. killed() then tells whether the viewer overran its time or the heartbeat
 * became unusable. restart() comes last and acts only after an overrun: it ends the viewer,
 * removes the lock, marks the picture if asked and starts the viewer again.
 */
#include "watchdog/watchdog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_processes.h"
#include "tests/unit/little_endian.h"

namespace ovra::watchdog {
namespace {

using platform::FakeProcesses;

// Four different bytes, so an id read in the wrong byte order would match no process.
constexpr uint32_t kViewerId = 0x12345678;
const std::string kFolder = "C:\\Ovra";
const std::string kViewer = "C:\\Ovra\\Ovra.exe";
const std::string kSettings(32, 's');

using ovra::testing::le32;

struct Busy {
  uint8_t status = '1';
  uint8_t renameMode = '=';
  uint8_t system = 'N';
  uint32_t processId = kViewerId;
  std::string path = std::string("C:\\pics\\photo.jpg\0", 18);  // with its NUL
};

// One watchdog guarding the viewer of C:\Ovra, on the fake OS, with the viewer's lock, its
// settings with a stored command line, and the viewer process running.
class Harness {
 public:
  // The start value can be set so that a test can let the 32-bit tick count wrap.
  explicit Harness(uint32_t clockStart = 5'000'000) : clock(clockStart) {
    files.writeFile(kLockFile, "");
    files.writeFile(kSettingsFile, kSettings + std::string("\"C:\\Ovra\\Ovra.exe\" /ir\0", 23));
    processes.add(kViewerId, kViewer);
    writeIdle();
  }

  void writeRecord(uint8_t status, uint8_t renameMode, uint8_t system, uint32_t processId, uint32_t stamp,
                   const std::string& path) {
    // Twelve bytes come before the path: four single characters, then process id and time stamp,
    // low byte first.
    files.writeFile(kHeartbeatFile, std::string{'W', char(system), char(status), char(renameMode)} +
                                        le32(processId) + le32(stamp) + path);
  }
  // The four path bytes bring the idle record to exactly 16, the shortest heartbeat that is
  // accepted.
  void writeIdle() { writeRecord('0', '=', 'N', kViewerId, clock.tickCount(), std::string("C:\\\0", 4)); }
  // The viewer enters a risky call `age` milliseconds ago.
  void writeBusy(const Busy& b = Busy(), uint32_t age = 0) {
    writeRecord(b.status, b.renameMode, b.system, b.processId, clock.tickCount() - age, b.path);
  }
  bool tick(uint32_t interval = 200) {
    // Time moves before the check, so the check that arms already sees a stamp one interval old,
    // unless the test calls check() itself.
    clock.advance(interval);
    return watchdog.check();
  }
  // Checks until the watchdog lets its window go (at most `limit`); the number of checks made.
  int checksUntilEnd(uint32_t interval = 200, int limit = 1000) {
    for (int n = 1; n <= limit; ++n)
      if (!tick(interval)) return n;
    // No end within the limit. Being negative, it cannot pass for a count of checks.
    return -1;
  }
  void makeFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(files.hostPath(path)).parent_path());
    files.writeFile(path, "picture");
  }

  // The order of these members matters: they are built from top to bottom, and processes, os and
  // watchdog each keep to objects declared above them.
  platform::FakeFileSystem files;
  platform::FakeClock clock;
  FakeProcesses processes{clock};
  platform::FakeCodePages codePages;
  platform::NoKeyState noKeys;
  platform::NoDesktop noDesktop;
  platform::Os os{files, clock, processes, codePages, noKeys, noDesktop};
  Watchdog watchdog{os, kFolder};
};

TEST(WatchdogStart, NeedsAHeartbeatOfSixteenBytes) {
  Harness h;
  EXPECT_TRUE(h.watchdog.start());
  h.files.writeFile(kHeartbeatFile, std::string(15, '0'));
  EXPECT_FALSE(h.watchdog.start());
  // Sixteen equal characters are enough: start() looks at the length, not at the leading 'W'.
  h.files.writeFile(kHeartbeatFile, std::string(16, '0'));
  EXPECT_TRUE(h.watchdog.start());
  h.files.remove(kHeartbeatFile);
  EXPECT_FALSE(h.watchdog.start());
}

// Checks after the one that sees the busy status until the kill, for each row of the timing
// table: the counter binds at 200 ms per check, the elapsed time at 100 ms per check.
TEST(WatchdogTiming, KillsWhenBothLimitsArePassed) {
  // For NT with the name kept, the count must reach 21 and the elapsed time 4000 ms. At 200 ms per
  // check the time is met at check 20 and the count at 21; at 100 ms the count is met first and
  // the time at check 40. In the wrapping row the stamp is 0xFFFFF064 and the last tick count is
  // 4, whose unsigned difference is still 4000.
  struct Case {
    const char* what;
    uint8_t renameMode, system;
    uint32_t interval, age;
    int checks;
    uint32_t clockStart;
  } cases[] = {
      {"NT keep name, counter", '=', 'N', 200, 0, 21, 5'000'000},
      {"NT keep name, elapsed", '=', 'N', 100, 0, 40, 5'000'000},
      {"9x keep name, counter", '=', 'X', 200, 0, 41, 5'000'000},
      {"9x keep name, elapsed", '=', 'X', 100, 0, 80, 5'000'000},
      {"NT rename, counter", '-', 'N', 200, 0, 31, 5'000'000},
      {"NT rename, elapsed", '-', 'N', 100, 0, 60, 5'000'000},
      {"9x rename, counter", '-', 'X', 200, 0, 51, 5'000'000},
      {"9x rename, elapsed", '-', 'X', 100, 0, 100, 5'000'000},
      {"any other mode renames", 'x', 'N', 100, 0, 60, 5'000'000},
      {"any other system is not NT", '=', 0, 100, 0, 80, 5'000'000},
      {"old time stamp still waits for the counter", '=', 'X', 200, 9000, 41, 5'000'000},
      {"tick count wrapping meanwhile", '=', 'N', 100, 0, 40, 0xFFFFF000},
  };
  for (const Case& c : cases) {
    Harness h(c.clockStart);
    Busy busy;
    busy.renameMode = c.renameMode;
    busy.system = c.system;
    // Stepping the clock first and then checking directly gives the arming check an elapsed time
    // of exactly `age`.
    h.clock.advance(c.interval);
    h.writeBusy(busy, c.age);
    ASSERT_TRUE(h.watchdog.check()) << c.what;  // arms
    EXPECT_EQ(h.checksUntilEnd(c.interval), c.checks) << c.what;
    EXPECT_TRUE(h.watchdog.killed()) << c.what;
    EXPECT_TRUE(h.processes.entry(kViewerId).terminated) << c.what;
  }
}

TEST(WatchdogTiming, BusyForFourPointOneSecondsOnNtIsSparedFiveSecondsIsNot) {
  for (uint32_t busyFor : {4100u, 5000u}) {
    Harness h;
    h.writeBusy();
    bool running = true;
    // For 4100 the last check falls at 4000 ms: one that arms and 19 that count, too few. For 5000
    // the kill comes at the 22nd check, 4400 ms.
    for (uint32_t t = 200; t <= busyFor && running; t += 200) running = h.tick();
    h.writeIdle();
    if (running) h.tick();
    EXPECT_EQ(h.watchdog.killed(), busyFor == 5000) << busyFor;
  }
}

TEST(WatchdogArming, EveryBusyStatusArms) {
  for (uint8_t status = '1'; status <= '5'; ++status) {
    Harness h;
    Busy busy;
    busy.status = status;
    h.writeBusy(busy);
    EXPECT_EQ(h.checksUntilEnd(), 22) << status;  // the arming check and 21 more
    EXPECT_TRUE(h.watchdog.killed()) << status;
  }
}

TEST(WatchdogArming, IdleStatusDisarmsAndTheCountStartsAgain) {
  Harness h;
  h.writeBusy();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(h.tick());
  h.writeIdle();
  ASSERT_TRUE(h.tick());
  h.writeBusy();
  ASSERT_TRUE(h.tick());  // arms again
  // The new stamp is 200 ms old when the watchdog arms, so the time limit alone would be met after
  // 19 checks. Getting 21 shows that the count started from zero.
  EXPECT_EQ(h.checksUntilEnd(), 21);
  EXPECT_TRUE(h.watchdog.killed());
}

TEST(WatchdogArming, StatusOutsideZeroToFiveWhileWaitingEnds) {
  // '/' and '6' are the direct neighbours of the valid range '0' to '5'.
  for (uint8_t status : {uint8_t('/'), uint8_t('6'), uint8_t('W'), uint8_t(0), uint8_t(0xFF)}) {
    Harness h;
    Busy busy;
    busy.status = status;
    h.writeBusy(busy);
    EXPECT_FALSE(h.tick()) << int(status);
    EXPECT_FALSE(h.watchdog.killed());
    // Without a kill, restart() must leave the process, the lock and the list of started programs
    // alone.
    h.watchdog.restart();
    EXPECT_FALSE(h.processes.entry(kViewerId).terminated);
    EXPECT_TRUE(h.processes.started().empty());
    EXPECT_TRUE(h.files.exists(kLockFile));
  }
}

TEST(WatchdogArming, StatusOutsideZeroToFiveWhileArmedStillCountsAsBusy) {
  Harness h;
  h.writeBusy();
  ASSERT_TRUE(h.tick());
  Busy odd;
  odd.status = '9';
  // An age of 200 repeats the stamp of the first record, so only the status differs.
  h.writeBusy(odd, 200);
  EXPECT_EQ(h.checksUntilEnd(), 21);
  EXPECT_TRUE(h.watchdog.killed());
}

TEST(WatchdogArming, MissingOrShortHeartbeatEndsWithoutKilling) {
  for (bool armed : {false, true}) {
    for (const char* change : {"removed", "shortened"}) {
      Harness h;
      if (armed) h.writeBusy();
      ASSERT_TRUE(h.tick());
      if (std::string(change) == "removed") h.files.remove(kHeartbeatFile);
      else h.files.writeFile(kHeartbeatFile, std::string(15, '1'));
      EXPECT_FALSE(h.tick()) << change;
      EXPECT_FALSE(h.watchdog.killed()) << change;
      h.watchdog.restart();
      EXPECT_FALSE(h.processes.entry(kViewerId).terminated) << change;
      EXPECT_TRUE(h.processes.started().empty()) << change;
    }
  }
}

// Runs the watchdog from a busy record to the end of its restart.
void killAndRestart(Harness& h, const Busy& busy = Busy()) {
  h.writeBusy(busy);
  // A failed ASSERT leaves only this helper, not the calling test, so callers still check the
  // outcome themselves.
  ASSERT_GT(h.checksUntilEnd(), 0);
  ASSERT_TRUE(h.watchdog.killed());
  h.watchdog.restart();
}

TEST(WatchdogKill, OnlyTheViewerOfThisFolderIsTerminatedButTheRestartAlwaysRuns) {
  // Windows reuses process ids, so the id alone is not enough: the full path must match this
  // folder's Ovra.exe, ignoring case. The snapshot's name stands in when the path is unknown, and
  // a bare "Ovra.exe" there does not count.
  struct Case {
    const char* executable;  // null: no process with that id
    bool openable, terminated;
    bool executableKnown = true;  // false: only the snapshot names it, as on Windows 9x
    const char* snapshotName = "";
  } cases[] = {
      {"C:\\Ovra\\Ovra.exe", true, true},
      {"c:\\ovra\\OVRA.EXE", true, true},
      {"C:\\Other\\Ovra.exe", true, false},
      {"C:\\Ovra\\notepad.exe", true, false},
      {"C:\\Ovra\\Ovra.exe.old", true, false},
      {"C:\\Ovra\\Ovra.exe", false, false},
      {nullptr, false, false},
      {"C:\\Ovra\\Ovra.exe", true, true, false, "C:\\OVRA\\OVRA.EXE"},
      {"C:\\Ovra\\Ovra.exe", true, false, false, "Ovra.exe"},
      {"C:\\Other\\Ovra.exe", true, false, false, "C:\\Other\\Ovra.exe"},
  };
  for (const Case& c : cases) {
    Harness h;
    const char* what = c.executable ? c.executable : "no such process";
    Busy busy;
    if (c.executable) {
      auto& viewer = h.processes.add(kViewerId, c.executable);
      viewer.openable = c.openable;
      viewer.executableKnown = c.executableKnown;
      viewer.snapshotName = c.snapshotName;
    } else {
      busy.processId = kViewerId + 1;
    }
    killAndRestart(h, busy);
    if (c.executable) {
      EXPECT_EQ(h.processes.entry(kViewerId).terminated, c.terminated) << what << " " << c.snapshotName;
    }
    if (c.terminated) {
      EXPECT_EQ(h.processes.entry(kViewerId).terminateCode, 0u) << what;
    }
    EXPECT_FALSE(h.files.exists(kLockFile)) << what;
    EXPECT_EQ(h.processes.started().size(), 1u) << what;
  }
}

TEST(WatchdogRestart, WaitsForTheViewersEndAndPausesBeforeStartingItAgain) {
  Harness h;
  h.processes.add(kViewerId, kViewer).endDelay = 700;
  killAndRestart(h);
  const auto& viewer = h.processes.entry(kViewerId);
  ASSERT_TRUE(viewer.terminated);
  ASSERT_EQ(h.processes.started().size(), 1u);
  EXPECT_GE(h.processes.started()[0].at - viewer.terminatedAt, 700u + kRestartPause);
  // The end is noticed only at a poll, which is why the start may come up to two poll intervals
  // late.
  EXPECT_LT(h.processes.started()[0].at - viewer.terminatedAt, 700u + kRestartPause + 2 * kExitPollInterval);
}

TEST(WatchdogRestart, StartsOvraExeOfThisFolderWithTheStoredCommandLine) {
  struct Case {
    std::string stored, commandLine;
  } cases[] = {
      {std::string("\"C:\\Ovra\\Ovra.exe\" /ir /zdC:\\zt\0junk", 35), "\"C:\\Ovra\\Ovra.exe\" /ir /zdC:\\zt"},
      {std::string("C:\\Windows\\evil.exe /x\0", 23), "C:\\Windows\\evil.exe /x"},
      {std::string(300, 'c'), std::string(245, 'c')},
  };
  for (const Case& c : cases) {
    Harness h;
    h.files.writeFile(kSettingsFile, kSettings + c.stored);
    killAndRestart(h);
    ASSERT_EQ(h.processes.started().size(), 1u);
    const auto& request = h.processes.started()[0].request;
    // The program is this folder's Ovra.exe whatever path the stored line begins with; that line
    // is passed on only as the command line.
    EXPECT_EQ(request.applicationName, kViewer);
    EXPECT_EQ(request.commandLine, c.commandLine);
    EXPECT_EQ(request.currentDirectory, "");
  }
}

TEST(WatchdogRestart, NoStoredCommandLineNoRestartButTheLockGoes) {
  // Either the settings file is missing, or it ends right after its first 32 bytes.
  for (bool settingsExist : {false, true}) {
    Harness h;
    if (settingsExist) h.files.writeFile(kSettingsFile, kSettings);
    else h.files.remove(kSettingsFile);
    killAndRestart(h);
    EXPECT_TRUE(h.processes.entry(kViewerId).terminated);
    EXPECT_FALSE(h.files.exists(kLockFile));
    EXPECT_TRUE(h.processes.started().empty()) << settingsExist;
  }
}

TEST(WatchdogRestart, DamagedPictureGetsItsMarkOnlyInRenameMode) {
  struct Case {
    const char* what;
    uint8_t renameMode;
    // The zero is part of the record: without it the path is not used and the file keeps its name.
    // Paths are UTF-8, where the mark is the two bytes C2 BA.
    std::string recordPath;  // as it stands in the heartbeat
    std::string file, fileAfter;
  } cases[] = {
      {"rename", '-', std::string("C:\\pics\\photo.jpg\0", 18), "C:\\pics\\photo.jpg", "C:\\pics\\photo.\xC2\xBA.jpg"},
      {"keep the name", '=', std::string("C:\\pics\\photo.jpg\0", 18), "C:\\pics\\photo.jpg", "C:\\pics\\photo.jpg"},
      {"any file name", '-', "C:\\pics\\Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5.png" + std::string(1, '\0'),
       "C:\\pics\\Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5.png", "C:\\pics\\Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5.\xC2\xBA.png"},
      {"period in the folder only", '-', std::string("C:\\a.b\\file\0", 12), "C:\\a.b\\file", "C:\\a.b\\file.\xC2\xBA"},
      {"no NUL in the record", '-', "C:\\pics\\photo.jpg", "C:\\pics\\photo.jpg", "C:\\pics\\photo.jpg"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.makeFile(c.file);
    Busy busy;
    busy.renameMode = c.renameMode;
    busy.path = c.recordPath;
    killAndRestart(h, busy);
    EXPECT_TRUE(h.files.exists(c.fileAfter)) << c.what;
    // The old name must be gone after a rename, so a copy would fail here.
    EXPECT_EQ(h.files.exists(c.file), c.file == c.fileAfter) << c.what;
    EXPECT_EQ(h.processes.started().size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace ovra::watchdog
