#pragma once
// Playing the selected file as sound, over the viewer's ticks. A request (the tap of a right
// modifier key, the Tool menu) starts the player Ovsd.exe on a fresh a1.dat; a request while a
// playback runs first stops it and starts the new one 16 ticks later. The player keeps playing
// while the sound control byte, the first byte of Ovra.flg, is 1, and stops when it becomes 0.
//
// A new playback starts only after the previous player process has ended: a player still
// draining its last buffer would otherwise read the new control byte as leave to go on, and would
// hold a1.dat while it is replaced.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os.h"

namespace ovra::viewer::sound {

// SoundRequest values.
constexpr uint8_t kSoundIdle = 0;
constexpr uint8_t kSoundRequested = 1;
constexpr uint8_t kSoundPauseStart = 0xF0;  // after a stop, counted down once a tick ...
constexpr uint8_t kSoundPauseEnd = 0xE0;    // ... to here, where the new playback starts

// SoundControlByte values.
constexpr uint8_t kSoundStop = 0;
constexpr uint8_t kSoundPlay = 1;

// Ticks a stopped player is given to end (it ends within one buffer of two seconds and a poll of
// 200 ms); then it is terminated.
constexpr int kPlayerEndLimitTicks = 600;

constexpr char kSoundFilePart[] = "a1.new";  // a1.dat while it is written

struct SoundState {
  uint8_t request = kSoundIdle;  // SoundRequest
  uint8_t controlByte = kSoundStop;  // as last written: not 0 while a playback runs or was started
  std::unique_ptr<platform::Process> player;  // the player last started, until it is seen to end
  int playerWaitTicks = 0;
  // The player program the viewer carries, written out again when Ovsd.exe is missing.
  const uint8_t* playerImage = nullptr;
  size_t playerImageSize = 0;
};

// What the sound step works with.
struct SoundSystem {
  platform::Os& os;
  platform::File* controlFile;  // Ovra.flg, held by the viewer; none: nothing is written
  const std::string& folder;    // the viewer's folder, with its backslash
};

// The request, unless one is pending: the tap of a right modifier key and the Tool menu's
// "Play WAV/MP3" raise it.
void requestSound(SoundState& sound);

// Sh/Ctrl-Del: the control byte 0, written; the player stops at its next buffer. The request is
// left as it is.
bool stopSound(SoundState& sound, platform::File* controlFile);

// The tick's sound step, while a request is pending: stops a running playback, counts the pause,
// waits for the previous player to end, then plays the file at `selectedPath` (UTF-16). A file that
// cannot be played ends the request quietly, with the control byte left at 1.
void soundStep(SoundState& sound, const SoundSystem& system, const std::u16string& selectedPath);

}  // namespace ovra::viewer::sound
