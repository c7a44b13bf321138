#include "platform/win32/win32_wave_out.h"

// After windows.h, which it needs.
#include <tlhelp32.h>

namespace ovra::platform {
namespace {

// The threads of this process now; 0 when the snapshot fails.
uint32_t threadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  uint32_t count = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry))
    count += entry.th32OwnerProcessID == self;
  CloseHandle(snap);
  return count;
}

}  // namespace

// Auto-reset: one wake per wait, however many messages arrived meanwhile.
Win32WaveOut::Win32WaveOut() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

Win32WaveOut::~Win32WaveOut() {
  if (event_) CloseHandle(event_);
}

bool Win32WaveOut::open(const uint8_t* format, uint32_t) {
  if (!event_) return false;
  // The system's lasting threads for wave output start at its first use (the count of devices);
  // those a device adds (its message thread, the audio client's timer) end after its close.
  waveOutGetNumDevs();
  threadsBeforeOpen_ = threadCount();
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

bool Win32WaveOut::threadsEnded() { return threadCount() <= threadsBeforeOpen_; }

bool Win32WaveOut::wait(uint32_t milliseconds) {
  return WaitForSingleObject(event_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace ovra::platform
