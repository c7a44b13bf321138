#include "soundplayer/sound_player.h"

#include <algorithm>
#include <new>

namespace ovra::soundplayer {
namespace {

platform::OpenMode sharedMode(uint8_t access) {
  platform::OpenMode mode;
  mode.access = access;
  mode.share = platform::ShareReadWrite;
  mode.disposition = platform::Disposition::OpenExisting;
  mode.hint = platform::FileHint::SequentialScan;
  return mode;
}

}  // namespace

SoundPlayer::SoundPlayer(platform::FileSystem& files, platform::Clock& clock,
                         platform::WaveOut& device)
    : files_(files), clock_(clock), device_(device) {}

bool SoundPlayer::start() {
  control_ = files_.open(kLockFile, sharedMode(platform::AccessRead));
  if (!control_ || !openSound()) {
    finish();
    return false;
  }
  deviceOpen_ = device_.open(wave_.format, wave_.formatSize);
  if (!deviceOpen_ || !prepareBuffers()) {
    finish();
    return false;
  }
  for (int i = 0; i < platform::WaveOut::kHeaderCount && !ended_; ++i) refill(i);
  lastPoll_ = clock_.tickCount();
  return true;
}

bool SoundPlayer::openSound() {
  sound_ = files_.open(kSoundFile, sharedMode(platform::AccessRead));
  if (!sound_ || !readWaveFile(*sound_, wave_) || !sound_->seek(wave_.dataOffset)) return false;
  remaining_ = wave_.dataSize;
  return true;
}

// Two halves of one allocation, each holding two seconds at the format's average byte rate (kept
// within its bounds) in whole blocks of the format.
bool SoundPlayer::prepareBuffers() {
  const uint32_t rate = std::clamp(averageBytesPerSecond(wave_), kMinBytesPerSecond, kMaxBytesPerSecond);
  bufferSize_ = rate * kBufferSeconds;
  const uint32_t block = blockAlignment(wave_);
  if (block > 1 && block <= bufferSize_) bufferSize_ -= bufferSize_ % block;
  buffer_.reset(new (std::nothrow) uint8_t[size_t(bufferSize_) * platform::WaveOut::kHeaderCount]);
  if (!buffer_) return false;
  for (int i = 0; i < platform::WaveOut::kHeaderCount; ++i) {
    prepared_[i] = device_.prepare(i, bufferOf(i), bufferSize_);
    if (!prepared_[i]) return false;
  }
  return true;
}

bool SoundPlayer::step() {
  if (ended_) return false;
  const uint32_t sincePoll = clock_.tickCount() - lastPoll_;
  if (sincePoll >= kPollMilliseconds) {
    poll();
  } else if (device_.wait(kPollMilliseconds - sincePoll)) {
    onDeviceMessage();
  }
  return !ended_;
}

// The viewer's wish, as last read, decides; the first poll of a playback also clears the head of
// a1.dat.
void SoundPlayer::poll() {
  lastPoll_ = clock_.tickCount();
  if (!(soundControlByte_ & kKeepPlaying)) {
    ended_ = true;
    return;
  }
  if (firstPoll_) {
    firstPoll_ = false;
    zeroSoundFileHead();
  }
}

void SoundPlayer::onDeviceMessage() {
  readControlByte();
  for (int i = 0; i < platform::WaveOut::kHeaderCount && !ended_; ++i) {
    if (!queued_[i] || !device_.isDone(i)) continue;
    queued_[i] = false;
    if (soundControlByte_ & kKeepPlaying) refill(i);
  }
}

void SoundPlayer::readControlByte() {
  uint8_t byte = 0;
  uint32_t got = 0;
  if (control_->seek(0) && control_->read(&byte, 1, got) && got == 1) soundControlByte_ = byte;
}

// Fills a free header with the next piece of data and queues it. With no data left the playback
// ends when the header that carried the final piece comes back (or at once when there was no data
// at all); the other header has nothing more to do. A piece that cannot be read whole or queued
// ends the playback.
void SoundPlayer::refill(int index) {
  if (remaining_ == 0) {
    if (lastHeader_ == index || lastHeader_ == kNoHeader) ended_ = true;
    return;
  }
  const uint32_t piece = std::min(remaining_, bufferSize_);
  uint32_t got = 0;
  if (!sound_->read(bufferOf(index), piece, got) || got != piece || !device_.write(index, piece)) {
    device_.pause();
    ended_ = true;
    return;
  }
  queued_[index] = true;
  remaining_ -= piece;
  if (remaining_ == 0) lastHeader_ = index;
}

void SoundPlayer::zeroSoundFileHead() {
  const auto file = files_.open(kSoundFile, sharedMode(platform::AccessReadWrite));
  const uint8_t zeros[kZeroedHeadSize] = {};
  uint32_t written = 0;
  if (file && file->seek(0)) file->write(zeros, kZeroedHeadSize, written);
}

// The device is stopped and closed before the buffers it played from are released, and the
// program goes on only when the system's threads for the device have ended (or after a second):
// ending the process while they still run can crash it in them.
void SoundPlayer::finish() {
  if (deviceOpen_) {
    device_.reset();
    for (int i = 0; i < platform::WaveOut::kHeaderCount; ++i) {
      if (prepared_[i]) device_.unprepare(i);
      prepared_[i] = queued_[i] = false;
    }
    device_.close();
    deviceOpen_ = false;
    const uint32_t closedAt = clock_.tickCount();
    while (!device_.threadsEnded() && clock_.tickCount() - closedAt < kThreadsEndWait)
      clock_.sleep(kThreadsEndPoll);
  }
  buffer_.reset();
  sound_.reset();
  control_.reset();
}

void playSound(platform::FileSystem& files, platform::Clock& clock, platform::WaveOut& device) {
  SoundPlayer player(files, clock, device);
  if (!player.start()) return;
  while (player.step()) {
  }
  player.finish();
}

}  // namespace ovra::soundplayer
