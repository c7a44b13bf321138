#pragma once
// The test double of the wave output device: it plays the queued buffers one after the other, in
// real time at the format's average byte rate on a FakeClock (the time passes inside `wait`), and
// records what it was asked to do and every byte it finished playing. Like the system, it refuses
// what the device would refuse: writing an unprepared or queued header, unpreparing a queued one,
// closing with buffers still queued.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/wave_out.h"

namespace ovra::platform {

class FakeWaveOut final : public WaveOut {
 public:
  explicit FakeWaveOut(FakeClock& clock) : clock_(clock) {}

  bool open(const uint8_t* format, uint32_t size) override;
  bool prepare(int index, uint8_t* data, uint32_t capacity) override;
  bool write(int index, uint32_t length) override;
  bool isDone(int index) override { return headers_[index].done; }
  bool unprepare(int index) override;
  bool pause() override;
  bool reset() override;
  bool close() override;
  bool wait(uint32_t milliseconds) override;
  bool threadsEnded() override;

  // The next open fails, as for a format that the wave mapper cannot play.
  void refuseOpen() { refuseOpen_ = true; }
  // The device's threads run on for `milliseconds` after the close (never end: UINT32_MAX).
  void threadsOutliveClose(uint32_t milliseconds) { threadsOutlive_ = milliseconds; }

  // What the device was asked, one entry per operation that succeeded: "open", "prepare 0 4000",
  // "write 1 1200", "unprepare 0", "pause", "reset", "close".
  const std::vector<std::string>& calls() const { return calls_; }
  const std::string& format() const { return format_; }  // the block given to open
  const std::string& played() const { return played_; }  // the bytes of every finished buffer
  bool isOpen() const { return open_; }

 private:
  struct Header {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
    bool prepared = false;
    bool queued = false;
    bool done = false;
  };
  uint32_t playingTime(const Header& h) const;
  void record(std::string call) { calls_.push_back(std::move(call)); }

  FakeClock& clock_;
  Header headers_[kHeaderCount];
  std::deque<int> queue_;       // headers in playing order
  uint32_t headStarted_ = 0;    // when the first queued header began to play
  uint32_t bytesPerSecond_ = 0;
  bool open_ = false;
  bool paused_ = false;
  bool refuseOpen_ = false;
  uint32_t threadsOutlive_ = 0;
  uint32_t closedAt_ = 0;
  int pendingMessages_ = 0;     // messages not yet seen by a wait (the open message)
  std::vector<std::string> calls_;
  std::string format_;
  std::string played_;
};

}  // namespace ovra::platform
