#include "soundplayer/sound_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_wave_out.h"
#include "tests/unit/soundplayer/wave_builder.h"

namespace ovra::soundplayer {
namespace {

using namespace wave_builder;

// 1,000 bytes per second: each buffer holds 2,000 bytes, and a byte plays for a millisecond.
constexpr uint32_t kRate = 1000;
constexpr uint32_t kBuffer = 2000;

std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = char(i * 7 + i / 251);
  return s;
}

// A player's world: the folder with Ovra.flg (allowing play), the clock and the device.
struct Rig {
  Rig() { files.writeFile(kLockFile, "\x01"); }

  // Runs the player to its end, at most `maxSteps` rounds so that a player that never ends fails
  // instead of hanging; `before` runs before every round. False when the player did not end.
  bool play(const std::function<void()>& before = [] {}, int maxSteps = 10000) {
    SoundPlayer player(files, clock, device);
    if (!player.start()) return true;
    for (int i = 0; i < maxSteps; ++i) {
      before();
      if (!player.step()) {
        player.finish();
        return true;
      }
    }
    return false;
  }

  std::vector<std::string> writes() const {
    std::vector<std::string> found;
    for (const auto& call : device.calls())
      if (call.rfind("write", 0) == 0) found.push_back(call);
    return found;
  }

  // Nobody holds a file open any more: an exclusive open succeeds.
  bool filesReleased() {
    platform::OpenMode exclusive;
    exclusive.access = platform::AccessReadWrite;
    for (const char* name : {kLockFile, kSoundFile})
      if (files.exists(name) && !files.open(name, exclusive)) return false;
    return true;
  }

  platform::FakeFileSystem files;
  platform::FakeClock clock;
  platform::FakeWaveOut device{clock};
};

TEST(SoundPlayer, PlaysTheWholeDataThroughTwoBuffersAndEnds) {
  Rig rig;
  const std::string data = pattern(5000);
  rig.files.writeFile(kSoundFile, pcmWave(data, kRate));
  ASSERT_TRUE(rig.play());
  EXPECT_EQ(rig.device.played(), data);
  EXPECT_EQ(rig.device.format(), pcmFormat(kRate));
  EXPECT_EQ(rig.device.calls(),
            (std::vector<std::string>{"open", "prepare 0 2000", "prepare 1 2000", "write 0 2000",
                                      "write 1 2000", "write 0 1000", "reset", "unprepare 0",
                                      "unprepare 1", "close"}));
  EXPECT_EQ(rig.clock.tickCount(), 5000u) << "ends when the last piece has played";
  EXPECT_TRUE(rig.filesReleased());
}

// What is queued when, for data sizes around the buffer size. The player ends as soon as the
// piece that carried the end of the data has played, also when the data fills its buffers
// exactly, and at once when there is no data.
TEST(SoundPlayer, RefillRule) {
  struct Case {
    uint32_t dataSize;
    std::vector<std::string> writes;
  } cases[] = {
      {0, {}},
      {1, {"write 0 1"}},
      {kBuffer - 1, {"write 0 1999"}},
      {kBuffer, {"write 0 2000"}},
      {kBuffer + 1, {"write 0 2000", "write 1 1"}},
      {2 * kBuffer, {"write 0 2000", "write 1 2000"}},
      {3 * kBuffer, {"write 0 2000", "write 1 2000", "write 0 2000"}},
      {3 * kBuffer + 7, {"write 0 2000", "write 1 2000", "write 0 2000", "write 1 7"}},
  };
  for (const auto& c : cases) {
    Rig rig;
    const std::string data = pattern(c.dataSize);
    rig.files.writeFile(kSoundFile, pcmWave(data, kRate));
    ASSERT_TRUE(rig.play()) << c.dataSize << ": the player never ended";
    EXPECT_EQ(rig.writes(), c.writes) << c.dataSize;
    EXPECT_EQ(rig.device.played(), data) << c.dataSize;
    EXPECT_EQ(rig.clock.tickCount(), c.dataSize) << c.dataSize << ": ends when the data ends";
    EXPECT_FALSE(rig.device.isOpen()) << c.dataSize;
  }
}

// The viewer clears bit 0 of the control byte at some moment; the player reads it when a buffer
// comes back, refills nothing more and leaves at the next poll: within one buffer and one poll.
TEST(SoundPlayer, ClearedControlByteStopsThePlayer) {
  struct Case {
    uint32_t clearAt;
    uint32_t endsAt;
    size_t bytesPlayed;
    size_t writes;
  } cases[] = {
      {0, 200, 0, 2},         // read at the open: the first poll leaves
      {500, 2000, 2000, 2},   // read when the first buffer is back
      {2100, 4000, 4000, 3},  // the first buffer was refilled; read when the second is back
  };
  for (const auto& c : cases) {
    Rig rig;
    const std::string data = pattern(20000);
    rig.files.writeFile(kSoundFile, pcmWave(data, kRate));
    ASSERT_TRUE(rig.play([&] {
      // Only bit 0 counts.
      if (rig.clock.tickCount() >= c.clearAt) rig.files.writeFile(kLockFile, "\xFE");
    }));
    EXPECT_EQ(rig.clock.tickCount(), c.endsAt) << c.clearAt;
    EXPECT_LE(rig.clock.tickCount(), c.clearAt + kBuffer + kPollMilliseconds) << c.clearAt;
    EXPECT_EQ(rig.device.played(), data.substr(0, c.bytesPlayed)) << c.clearAt;
    EXPECT_EQ(rig.writes().size(), c.writes) << c.clearAt;
    EXPECT_FALSE(rig.device.isOpen()) << c.clearAt;
    EXPECT_TRUE(rig.filesReleased()) << c.clearAt;
  }
}

// Once playing, the first poll clears the first 64 bytes of a1.dat; later polls leave it alone.
TEST(SoundPlayer, FirstPollClearsTheHeadOfTheSoundFileOnce) {
  Rig rig;
  const std::string data = pattern(9000);
  const std::string wave = pcmWave(data, kRate);
  rig.files.writeFile(kSoundFile, wave);
  std::string beforeFirstPoll, afterFirstPoll;
  ASSERT_TRUE(rig.play([&] {
    const uint32_t now = rig.clock.tickCount();
    if (now < kPollMilliseconds) {
      beforeFirstPoll = rig.files.readFile(kSoundFile);
    } else if (now > kPollMilliseconds && afterFirstPoll.empty()) {
      afterFirstPoll = rig.files.readFile(kSoundFile);
      rig.files.writeFile(kSoundFile, wave);  // a second clearing would show at the end
    }
  }));
  EXPECT_EQ(beforeFirstPoll, wave);
  EXPECT_EQ(afterFirstPoll, std::string(kZeroedHeadSize, '\0') + wave.substr(kZeroedHeadSize));
  EXPECT_EQ(rig.files.readFile(kSoundFile), wave);
  EXPECT_EQ(rig.device.played(), data);
}

// Nothing to play: the device is never opened, or closed again at once, and no file stays open.
TEST(SoundPlayer, NothingPlayable) {
  const std::string wave = pcmWave(pattern(100), kRate);
  struct Case {
    const char* what;
    bool controlFile;
    bool soundFile;
    std::string sound;
    bool refuseFormat;
    std::vector<std::string> calls;
  } cases[] = {
      {"no Ovra.flg", false, true, wave, false, {}},
      {"no a1.dat", true, false, "", false, {}},
      {"empty a1.dat", true, true, "", false, {}},
      {"a1.dat without a RIFF WAVE form", true, true, riff("", "AVI "), false, {}},
      {"format the device refuses", true, true, wave, true, {}},
  };
  for (const auto& c : cases) {
    Rig rig;
    if (!c.controlFile) rig.files.remove(kLockFile);
    if (c.soundFile) rig.files.writeFile(kSoundFile, c.sound);
    if (c.refuseFormat) rig.device.refuseOpen();
    playSound(rig.files, rig.clock, rig.device);
    EXPECT_EQ(rig.device.calls(), c.calls) << c.what;
    EXPECT_FALSE(rig.device.isOpen()) << c.what;
    EXPECT_TRUE(rig.filesReleased()) << c.what;
  }
}

// The buffers are sized by the format's average byte rate kept within its bounds, never by the
// field as a1.dat holds it (0, or gigabytes a second), and hold whole blocks of the format.
TEST(SoundPlayer, BuffersAreSizedByABoundedRate) {
  const struct {
    uint32_t averageBytes;
    uint16_t blockAlign;
    uint32_t buffer;
  } cases[] = {
      {kRate, 4, kBuffer},
      {0, 4, 2 * kMinBytesPerSecond},
      {kMinBytesPerSecond - 1, 4, 2 * kMinBytesPerSecond},
      {0, 6, 2 * kMinBytesPerSecond - 4},
      {kMaxBytesPerSecond + 1, 4, 2 * kMaxBytesPerSecond},
      {UINT32_MAX, 4, 2 * kMaxBytesPerSecond},
      {UINT32_MAX, 18, 2 * kMaxBytesPerSecond - 12},
  };
  for (const auto& c : cases) {
    Rig rig;
    const std::string data = pattern(5000);
    const std::string format = le16(1) + le16(2) + le32(44100) + le32(c.averageBytes) + le16(c.blockAlign) + le16(16);
    rig.files.writeFile(kSoundFile, riff(chunk("fmt ", format) + chunk("data", data)));
    ASSERT_TRUE(rig.play()) << c.averageBytes;
    ASSERT_GE(rig.device.calls().size(), 3u) << c.averageBytes;
    EXPECT_EQ(rig.device.calls()[1], "prepare 0 " + std::to_string(c.buffer)) << c.averageBytes;
    EXPECT_EQ(rig.device.played(), data) << c.averageBytes;
  }
}

// A data chunk that declares more bytes than the file holds: the piece that comes short is not
// queued, the device is paused and the player ends.
TEST(SoundPlayer, ShortReadPausesAndEnds) {
  Rig rig;
  rig.files.writeFile(kSoundFile,
                      riff(chunk("fmt ", pcmFormat(kRate)) + chunkHead("data", 5000) + pattern(3000)));
  ASSERT_TRUE(rig.play());
  EXPECT_EQ(rig.device.calls(),
            (std::vector<std::string>{"open", "prepare 0 2000", "prepare 1 2000", "write 0 2000",
                                      "pause", "reset", "unprepare 0", "unprepare 1", "close"}));
  EXPECT_EQ(rig.clock.tickCount(), 0u);
  EXPECT_TRUE(rig.filesReleased());
}

// The program goes on after the close only when the system's threads for the device have ended,
// and after a second at most when they do not.
TEST(SoundPlayer, WaitsForTheDeviceThreadsAfterTheClose) {
  const struct {
    uint32_t threadsOutlive;
    uint32_t end;
  } cases[] = {{0, 5000}, {300, 5300}, {UINT32_MAX, 5000 + kThreadsEndWait}};
  for (const auto& c : cases) {
    Rig rig;
    rig.files.writeFile(kSoundFile, pcmWave(pattern(5000), kRate));
    rig.device.threadsOutliveClose(c.threadsOutlive);
    ASSERT_TRUE(rig.play());
    EXPECT_EQ(rig.device.calls().back(), "close");
    EXPECT_EQ(rig.clock.tickCount(), c.end) << "threads outliving the close by " << c.threadsOutlive;
    EXPECT_TRUE(rig.filesReleased());
  }
}

}  // namespace
}  // namespace ovra::soundplayer
