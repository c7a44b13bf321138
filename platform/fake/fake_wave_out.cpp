/*
 * Moves header indexes through a queue whose front is the buffer now playing. After open, each
 * header goes through prepare and write, is finished by wait or reset, and can then be written
 * again or unprepared. Only wait moves the clock.
 */
#include "platform/fake/fake_wave_out.h"

#include <cstring>

namespace ovra::platform {

bool FakeWaveOut::open(const uint8_t* format, uint32_t size) {
  if (open_ || refuseOpen_) return false;
  format_.assign(reinterpret_cast<const char*>(format), size);
  bytesPerSecond_ = 0;
  // A format block under 12 bytes leaves the rate at 0, and each buffer then takes no time to
  // play.
  if (size >= 12) std::memcpy(&bytesPerSecond_, format + 8, 4);  // nAvgBytesPerSec, little-endian
  open_ = true;
  paused_ = false;
  ++pendingMessages_;
  record("open");
  return true;
}

bool FakeWaveOut::prepare(int index, uint8_t* data, uint32_t capacity) {
  Header& h = headers_[index];
  if (!open_ || h.prepared) return false;
  h = Header{data, capacity, capacity, true, false, false};
  record("prepare " + std::to_string(index) + " " + std::to_string(capacity));
  return true;
}

bool FakeWaveOut::write(int index, uint32_t length) {
  Header& h = headers_[index];
  if (!open_ || !h.prepared || h.queued || length > h.capacity) return false;
  h.length = length;
  h.queued = true;
  h.done = false;
  // Only a write to an empty queue starts the playing time; a buffer behind others starts when
  // wait finishes the one before it.
  if (queue_.empty()) headStarted_ = clock_.tickCount();
  queue_.push_back(index);
  record("write " + std::to_string(index) + " " + std::to_string(length));
  return true;
}

bool FakeWaveOut::unprepare(int index) {
  Header& h = headers_[index];
  if (!open_ || !h.prepared || h.queued) return false;
  h.prepared = false;
  record("unprepare " + std::to_string(index));
  return true;
}

bool FakeWaveOut::pause() {
  if (!open_) return false;
  paused_ = true;
  record("pause");
  return true;
}

bool FakeWaveOut::reset() {
  if (!open_) return false;
  // Dropped buffers count as done but add nothing to played_. Emptying the queue is also what lets
  // close succeed.
  for (const int index : queue_) {
    headers_[index].queued = false;
    headers_[index].done = true;
  }
  queue_.clear();
  paused_ = false;
  record("reset");
  return true;
}

bool FakeWaveOut::close() {
  if (!open_ || !queue_.empty()) return false;
  open_ = false;
  closedAt_ = clock_.tickCount();
  record("close");
  return true;
}

bool FakeWaveOut::threadsEnded() {
  return !open_ && threadsOutlive_ != UINT32_MAX && clock_.tickCount() - closedAt_ >= threadsOutlive_;
}

uint32_t FakeWaveOut::playingTime(const Header& h) const {
  // The product is taken in 64 bits because length times 1000 passes 32 bits from about 4.3
  // million bytes.
  return bytesPerSecond_ ? uint32_t(uint64_t(h.length) * 1000 / bytesPerSecond_) : 0;
}

bool FakeWaveOut::wait(uint32_t milliseconds) {
  // The open message is delivered first and takes no time.
  if (pendingMessages_ > 0) {
    --pendingMessages_;
    return true;
  }
  if (open_ && !paused_ && !queue_.empty()) {
    Header& head = headers_[queue_.front()];
    // At 8000 bytes a second, 4000 bytes last 500 ms: two waits of 200 return false, and a third
    // finds 100 left, advances the clock by just that and returns true.
    const int64_t left = int64_t(headStarted_) + playingTime(head) - clock_.tickCount();
    if (left <= int64_t(milliseconds)) {
      if (left > 0) clock_.advance(uint32_t(left));
      // The bytes are taken when the buffer has finished, so overwriting a buffer that is still
      // queued shows up in what was played.
      played_.append(reinterpret_cast<const char*>(head.data), head.length);
      head.queued = false;
      head.done = true;
      queue_.pop_front();
      headStarted_ = clock_.tickCount();
      return true;
    }
  }
  clock_.advance(milliseconds);
  return false;
}

}  // namespace ovra::platform
