#pragma once
// The wave mapper of Windows, one system call per operation. The device signals an event on each
// of its messages, which `wait` waits for. The threads of the process are counted in a toolhelp
// snapshot: the device's threads have ended when no more run than before it was opened (after the
// system's wave support, whose own threads last, was started).

#include <windows.h>
#include <mmsystem.h>

#include "platform/wave_out.h"

namespace ovra::platform {

class Win32WaveOut final : public WaveOut {
 public:
  Win32WaveOut();
  ~Win32WaveOut() override;
  Win32WaveOut(const Win32WaveOut&) = delete;
  Win32WaveOut& operator=(const Win32WaveOut&) = delete;

  bool open(const uint8_t* format, uint32_t size) override;
  bool prepare(int index, uint8_t* data, uint32_t capacity) override;
  bool write(int index, uint32_t length) override;
  bool isDone(int index) override;
  bool unprepare(int index) override;
  bool pause() override;
  bool reset() override;
  bool close() override;
  bool threadsEnded() override;
  bool wait(uint32_t milliseconds) override;

 private:
  HANDLE event_;
  uint32_t threadsBeforeOpen_ = 0;
  HWAVEOUT device_ = nullptr;
  WAVEHDR headers_[kHeaderCount] = {};
};

}  // namespace ovra::platform
