// The sound request over the ticks on the fake system: what the step writes to Ovra.flg and a1.dat
// and which players it starts.

#include "viewer/sound/sound_request.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/viewer/sound/mp3_builder.h"
#include "tests/unit/viewer/sound/sound_test_system.h"

namespace ovra::viewer::sound {
namespace {

using namespace mp3_builder;

const FrameSpec kCd{Mpeg1, 128, 44100, JointStereo, false};

// The first player started: id 1000 in the fake process table.
constexpr uint32_t kFirstPlayer = 1000;

// The running player ends (in the fake, a termination without delay does it).
void endPlayer(SoundTestSystem& sys) { sys.sound.player->terminate(0); }

TEST(SoundRequest, RequestPlaysTheSelectedFile) {
  SoundTestSystem sys;
  const std::string wave = pcmWave(5000);
  sys.select("a.wav", wave);
  const uint32_t before = sys.clock.tickCount();
  requestSound(sys.sound);
  sys.tick();
  ASSERT_EQ(sys.starts(), 1u);
  const auto& started = sys.processes.started()[0];
  EXPECT_EQ(started.request.applicationName, "C:\\Ovra\\Ovsd.exe");
  EXPECT_EQ(started.request.commandLine, "");
  EXPECT_EQ(started.request.currentDirectory, "C:\\Ovra\\");
  EXPECT_GE(started.at - before, 100u) << "a1.dat rests 100 ms before the player starts";
  EXPECT_EQ(sys.file("a1.dat"), wave);
  EXPECT_FALSE(sys.has("a1.new"));
  EXPECT_EQ(sys.file("Ovsd.exe"), "player program") << "a missing player is written out";
  EXPECT_EQ(sys.controlByte(), kSoundPlay);
  EXPECT_EQ(sys.sound.request, kSoundIdle);
}

TEST(SoundRequest, PlayerProgramThatExistsIsKept) {
  SoundTestSystem sys;
  sys.files.writeFile("C:\\Ovra\\Ovsd.exe", "the player written at the start");
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  EXPECT_EQ(sys.starts(), 1u);
  EXPECT_EQ(sys.file("Ovsd.exe"), "the player written at the start");
}

// A request while playing: the control byte goes to 0 at once, the new file plays 16 ticks later,
// and not before the first player has ended.
TEST(SoundRequest, RequestWhilePlayingStopsAndRestartsAfterThePlayerEnded) {
  SoundTestSystem sys;
  sys.select("a.wav", pcmWave(5000));
  const std::string mp3 = frames(kCd, 4);
  sys.select("b.mp3", mp3);
  requestSound(sys.sound);
  sys.tick("a.wav");
  ASSERT_EQ(sys.starts(), 1u);

  requestSound(sys.sound);
  sys.tick("b.mp3");
  EXPECT_EQ(sys.controlByte(), kSoundStop);
  EXPECT_EQ(sys.sound.request, kSoundPauseStart);
  requestSound(sys.sound);
  EXPECT_EQ(sys.sound.request, kSoundPauseStart) << "a request while one is pending changes nothing";
  for (int i = 0; i < 200; ++i) sys.tick("b.mp3");
  EXPECT_EQ(sys.starts(), 1u) << "the first player still runs";
  EXPECT_EQ(sys.controlByte(), kSoundStop);

  endPlayer(sys);
  sys.tick("b.mp3");
  ASSERT_EQ(sys.starts(), 2u);
  EXPECT_EQ(sys.file("a1.dat"), mpegLayer3Header(kCd, uint32_t(mp3.size())) + mp3);
  EXPECT_EQ(sys.controlByte(), kSoundPlay);
  EXPECT_EQ(sys.sound.request, kSoundIdle);
}

TEST(SoundRequest, PauseOf16TicksBetweenStopAndStart) {
  SoundTestSystem sys;
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  requestSound(sys.sound);
  sys.tick();  // stops
  endPlayer(sys);
  for (int i = 1; i < 16; ++i) {
    sys.tick();
    ASSERT_EQ(sys.starts(), 1u) << "tick " << i << " of the pause";
  }
  sys.tick();
  EXPECT_EQ(sys.starts(), 2u);
}

// A player that does not end after its stop is terminated, and the new one starts.
TEST(SoundRequest, PlayerThatDoesNotEndIsTerminated) {
  SoundTestSystem sys;
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  requestSound(sys.sound);
  for (int i = 0; i < 16 + kPlayerEndLimitTicks - 1; ++i) sys.tick();
  EXPECT_FALSE(sys.processes.entry(kFirstPlayer).terminated);
  EXPECT_EQ(sys.starts(), 1u);
  sys.tick();
  EXPECT_TRUE(sys.processes.entry(kFirstPlayer).terminated);
  EXPECT_EQ(sys.starts(), 2u);
}

// Sh/Ctrl-Del writes 0 and leaves the request alone; a request soon after waits for the stopped
// player to end before it plays.
TEST(SoundRequest, StopThenRequestWaitsForThePlayer) {
  SoundTestSystem sys;
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  ASSERT_EQ(sys.controlByte(), kSoundPlay);
  EXPECT_TRUE(stopSound(sys.sound, sys.control.get()));
  EXPECT_EQ(sys.controlByte(), kSoundStop);
  EXPECT_EQ(sys.sound.request, kSoundIdle);
  requestSound(sys.sound);
  for (int i = 0; i < 50; ++i) sys.tick();
  EXPECT_EQ(sys.starts(), 1u);
  EXPECT_EQ(sys.sound.request, kSoundRequested);
  EXPECT_EQ(sys.controlByte(), kSoundStop);
  endPlayer(sys);
  sys.tick();
  EXPECT_EQ(sys.starts(), 2u);
  EXPECT_EQ(sys.controlByte(), kSoundPlay);
}

// Files that cannot be played: nothing starts, a1.dat stays the whole file it was, the control byte
// stays 1 and the request ends.
TEST(SoundRequest, NothingPlaysForBadInput) {
  const std::string fmt = soundplayer::wave_builder::chunk("fmt ", soundplayer::wave_builder::pcmFormat(176400));
  const struct {
    const char* what;
    std::string bytes;  // of C:\music\x
    void (*after)(SoundTestSystem&);  // between the request and the step
  } cases[] = {
      {"a WAV whose data chunk claims more than the file holds",
       soundplayer::wave_builder::riff(fmt + soundplayer::wave_builder::chunkHead("data", 1000) + "abcd"), nullptr},
      {"an MP3 without a Layer III frame of MPEG-1 or 2", "\xFF\xE3\x90\x40" + std::string(5000, '\x55'), nullptr},
      {"a file of zero bytes", "", nullptr},
      {"a file deleted between the request and the copy", pcmWave(100),
       [](SoundTestSystem& s) { s.files.remove("C:\\music\\x"); }},
      {"a file of 100,000,001 bytes", frames(kCd, 3),
       [](SoundTestSystem& s) { std::filesystem::resize_file(s.files.hostPath("C:\\music\\x"), 100'000'001); }},
  };
  for (const auto& c : cases) {
    SoundTestSystem sys;
    sys.files.writeFile("C:\\Ovra\\a1.dat", "old sound");
    sys.select("x", c.bytes);
    requestSound(sys.sound);
    if (c.after) c.after(sys);
    sys.tick("x");
    EXPECT_EQ(sys.starts(), 0u) << c.what;
    EXPECT_EQ(sys.file("a1.dat"), "old sound") << c.what;
    EXPECT_FALSE(sys.has("a1.new")) << c.what;
    EXPECT_EQ(sys.controlByte(), kSoundPlay) << c.what;
    EXPECT_EQ(sys.sound.request, kSoundIdle) << c.what;
  }
}

// Another program holds a1.dat open: it cannot be replaced, and the player is not started on it.
TEST(SoundRequest, SoundFileHeldByAnotherProgram) {
  SoundTestSystem sys;
  sys.files.writeFile("C:\\Ovra\\a1.dat", "old sound");
  auto held = sys.files.open("C:\\Ovra\\a1.dat", platform::openMode(platform::AccessRead, platform::ShareReadWrite,
                                                                    platform::Disposition::OpenExisting));
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  EXPECT_EQ(sys.starts(), 0u);
  EXPECT_EQ(sys.file("a1.dat"), "old sound");
  EXPECT_FALSE(sys.has("a1.new"));
}

// After a refused file the control byte is still 1: the next request stops first and plays 16
// ticks later.
TEST(SoundRequest, RequestAfterARefusedFileTakesTheStopPath) {
  SoundTestSystem sys;
  sys.select("a.wav", "");
  requestSound(sys.sound);
  sys.tick();
  sys.select("a.wav", pcmWave(100));
  requestSound(sys.sound);
  sys.tick();
  EXPECT_EQ(sys.controlByte(), kSoundStop);
  for (int i = 0; i < 16; ++i) sys.tick();
  EXPECT_EQ(sys.starts(), 1u);
  EXPECT_EQ(sys.controlByte(), kSoundPlay);
}

}  // namespace
}  // namespace ovra::viewer::sound
