#pragma once
// The default wave output device, reached through the system's wave mapper, which also decodes
// compressed formats. The device plays the queued buffers in order and marks each one done when
// it has finished; every message of the device (opened, a buffer done, closed) wakes `wait`.
// Buffers are described by a fixed set of headers, addressed by their index.

#include <cstdint>

namespace ovra::platform {

class WaveOut {
 public:
  static constexpr int kHeaderCount = 2;

  virtual ~WaveOut() = default;
  // Opens the device for a format block (a WAVEFORMATEX with its extra bytes, `size` bytes in all).
  virtual bool open(const uint8_t* format, uint32_t size) = 0;
  // Lets header `index` describe `capacity` bytes at `data` and prepares it for the device.
  virtual bool prepare(int index, uint8_t* data, uint32_t capacity) = 0;
  // Queues the first `length` bytes (at most the capacity) of a prepared header.
  virtual bool write(int index, uint32_t length) = 0;
  // True once the device has finished with the header (or handed it back on a reset).
  virtual bool isDone(int index) = 0;
  virtual bool unprepare(int index) = 0;
  virtual bool pause() = 0;
  // Stops playing and hands every queued buffer back, marked done.
  virtual bool reset() = 0;
  virtual bool close() = 0;
  // True once the threads that the system started in this process for the device have ended. They
  // outlive close() by a moment; a program that ends while they still run can crash in them.
  virtual bool threadsEnded() = 0;
  // Waits up to `milliseconds` for a message of the device; false when the time ran out first.
  virtual bool wait(uint32_t milliseconds) = 0;
};

}  // namespace ovra::platform
