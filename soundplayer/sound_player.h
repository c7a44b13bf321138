#pragma once
// Ovsd's whole job: play a1.dat, a RIFF WAVE file the viewer prepared in the current folder, on
// the default wave output device, and end when the data ends or when the viewer clears bit 0 of
// the sound control byte (the first byte of Ovra.flg).
//
// The sound is streamed through two buffers of two seconds each (at the format's average byte
// rate), read piece by piece from the file. The control byte is read whenever the device reports;
// a finished buffer is refilled only while the byte allows playing. Every 200 ms the player checks
// the last byte it read and leaves when the viewer asked it to stop.

#include <cstdint>
#include <memory>

#include "common/shared_files.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/wave_out.h"
#include "soundplayer/wave_file.h"

namespace ovra::soundplayer {

constexpr uint8_t kKeepPlaying = 0x01;     // bit of the sound control byte
constexpr uint32_t kBufferSeconds = 2;
// The byte rate the buffers are sized by is the format block's, which a1.dat may hold with any
// value (0 would give no buffer, 4 GB a second one too large to allocate), kept between the
// lowest rate the viewer declares (MPEG-2 free format) and 8 channels of 32-bit samples at 192 kHz.
constexpr uint32_t kMinBytesPerSecond = 500;
constexpr uint32_t kMaxBytesPerSecond = 8 * 4 * 192'000;
constexpr uint32_t kPollMilliseconds = 200;
constexpr uint32_t kZeroedHeadSize = 64;   // bytes of a1.dat cleared at the first poll
constexpr uint32_t kThreadsEndWait = 1000;  // at most, for the device's threads after the close
constexpr uint32_t kThreadsEndPoll = 10;

class SoundPlayer {
 public:
  SoundPlayer(platform::FileSystem& files, platform::Clock& clock, platform::WaveOut& device);
  ~SoundPlayer() { finish(); }
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Opens the files and the device and queues the first two buffers. False when there is nothing
  // to play; everything is released again by then.
  bool start();
  // One round of the wait: handles a message of the device or the poll that is due. False once
  // playing is over.
  bool step();
  // Stops the device and releases everything; safe to call more than once.
  void finish();

 private:
  static constexpr int kNoHeader = -1;

  bool openSound();
  bool prepareBuffers();
  void onDeviceMessage();
  void poll();
  void readControlByte();
  void refill(int index);
  void zeroSoundFileHead();
  uint8_t* bufferOf(int index) { return buffer_.get() + size_t(index) * bufferSize_; }

  platform::FileSystem& files_;
  platform::Clock& clock_;
  platform::WaveOut& device_;

  std::unique_ptr<platform::File> control_;
  std::unique_ptr<platform::File> sound_;
  WaveFile wave_;
  bool deviceOpen_ = false;
  std::unique_ptr<uint8_t[]> buffer_;  // both halves, one after the other
  uint32_t bufferSize_ = 0;            // of one half
  bool prepared_[platform::WaveOut::kHeaderCount] = {};
  bool queued_[platform::WaveOut::kHeaderCount] = {};

  uint32_t remaining_ = 0;        // data bytes not yet read
  int lastHeader_ = kNoHeader;    // the header that carries the final piece
  uint8_t soundControlByte_ = 0;  // as last read; nothing read means no leave to play
  bool ended_ = false;
  bool firstPoll_ = true;
  uint32_t lastPoll_ = 0;
};

// The program: plays a1.dat when Ovra.flg exists, until the end.
void playSound(platform::FileSystem& files, platform::Clock& clock, platform::WaveOut& device);

}  // namespace ovra::soundplayer
