#include "platform/win32/win32_wave_out.h"

namespace ovra::platform {

// Auto-reset: one wake per wait, however many messages arrived meanwhile.
Win32WaveOut::Win32WaveOut() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

Win32WaveOut::~Win32WaveOut() {
  if (event_) CloseHandle(event_);
}

bool Win32WaveOut::open(const uint8_t* format, uint32_t) {
  if (!event_) return false;
  return waveOutOpen(&device_, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(format),
                     DWORD_PTR(event_), 0, CALLBACK_EVENT) == MMSYSERR_NOERROR;
}

bool Win32WaveOut::prepare(int index, uint8_t* data, uint32_t capacity) {
  WAVEHDR& h = headers_[index];
  h = WAVEHDR{};
  h.lpData = reinterpret_cast<LPSTR>(data);
  h.dwBufferLength = capacity;
  return waveOutPrepareHeader(device_, &h, sizeof h) == MMSYSERR_NOERROR;
}

bool Win32WaveOut::write(int index, uint32_t length) {
  headers_[index].dwBufferLength = length;
  return waveOutWrite(device_, &headers_[index], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool Win32WaveOut::isDone(int index) { return (headers_[index].dwFlags & WHDR_DONE) != 0; }

bool Win32WaveOut::unprepare(int index) {
  return waveOutUnprepareHeader(device_, &headers_[index], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool Win32WaveOut::pause() { return waveOutPause(device_) == MMSYSERR_NOERROR; }

bool Win32WaveOut::reset() { return waveOutReset(device_) == MMSYSERR_NOERROR; }

bool Win32WaveOut::close() { return waveOutClose(device_) == MMSYSERR_NOERROR; }

bool Win32WaveOut::wait(uint32_t milliseconds) {
  return WaitForSingleObject(event_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace ovra::platform
