/*
 * Takes a sound request through its states, one soundStep a tick. If the control byte still says
 * play, the step writes stop and starts a pause; otherwise it goes straight on. Either way it then
 * waits for the earlier player to end, writes the sound file, starts the player and returns to
 * idle.
 */
#include "viewer/sound/sound_request.h"

#include "common/shared_files.h"
#include "viewer/sound/sound_file_writer.h"

namespace ovra::viewer::sound {
namespace {

using platform::AccessReadWrite;
using platform::Disposition;
using platform::openMode;
using platform::ShareReadWrite;

// Between a1.dat closed and the player started.
constexpr uint32_t kPlayerStartDelayMs = 100;

// The value is remembered even without a file or after a failed write, so soundStep goes by the
// byte last asked for.
bool writeControlByte(SoundState& sound, platform::File* controlFile, uint8_t value) {
  sound.controlByte = value;
  uint32_t done = 0;
  return controlFile && controlFile->seek(0) && controlFile->write(&value, 1, done) && done == 1;
}

// True while the player last started still runs; one that outlasts its limit is terminated.
bool previousPlayerRunning(SoundState& sound) {
  if (!sound.player) return false;
  uint32_t code = 0;
  // A failed exitCode counts as ended. With the limit of 600, a player still active gets true from
  // 599 calls; the 600th terminates it, and the new playback can start in that same tick.
  if (sound.player->exitCode(code) && code == platform::kStillActive) {
    if (++sound.playerWaitTicks < kPlayerEndLimitTicks) return true;
    sound.player->terminate(0);
  }
  sound.player.reset();
  sound.playerWaitTicks = 0;
  return false;
}

// Ovsd.exe written out again when it cannot be opened; failures are left to the start.
void ensurePlayerProgram(const SoundState& sound, platform::FileSystem& files, const std::string& path) {
  if (files.open(path, openMode(AccessReadWrite, ShareReadWrite, Disposition::OpenExisting))) return;
  if (!sound.playerImage) return;
  auto file = files.open(path, openMode(AccessReadWrite, ShareReadWrite, Disposition::CreateAlways));
  uint32_t done = 0;
  if (file) file->write(sound.playerImage, uint32_t(sound.playerImageSize), done);
}

void startPlayback(SoundState& sound, const SoundSystem& system, const std::u16string& selectedPath) {
  platform::FileSystem& files = system.os.files;
  const std::string player = system.folder + kSoundProgram;
  ensurePlayerProgram(sound, files, player);
  // Play has to be written before the player starts, since a player that finds 0 stops.
  writeControlByte(sound, system.controlFile, kSoundPlay);
  if (!writeSoundFile(files, selectedPath, system.folder + kSoundFile, system.folder + kSoundFilePart)) return;
  system.os.clock.sleep(kPlayerStartDelayMs);
  platform::StartRequest request;
  request.applicationName = player;
  request.currentDirectory = system.folder;
  sound.player = system.os.processes.start(request);
  sound.playerWaitTicks = 0;
}

}  // namespace

void requestSound(SoundState& sound) {
  if (sound.request == kSoundIdle) sound.request = kSoundRequested;
}

bool stopSound(SoundState& sound, platform::File* controlFile) {
  writeControlByte(sound, controlFile, kSoundStop);
  return true;
}

void soundStep(SoundState& sound, const SoundSystem& system, const std::u16string& selectedPath) {
  if (sound.request == kSoundIdle) return;
  if (sound.request == kSoundRequested && sound.controlByte != kSoundStop) {
    writeControlByte(sound, system.controlFile, kSoundStop);
    sound.request = kSoundPauseStart;
    return;
  }
  // From 0xF0 the counter reaches 0xE0 on the 16th step after the stop. It is not lowered further,
  // so a player still running is checked again on each later step.
  if (sound.request > kSoundPauseEnd) --sound.request;
  if (sound.request != kSoundRequested && sound.request != kSoundPauseEnd) return;
  if (previousPlayerRunning(sound)) return;
  startPlayback(sound, system, selectedPath);
  sound.request = kSoundIdle;
}

}  // namespace ovra::viewer::sound
