// Ovsd.exe: a windowless program that plays a1.dat from the current folder and ends. Every
// outcome, played or not, gives exit code 0.

#include <windows.h>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_wave_out.h"
#include "soundplayer/sound_player.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ovra::platform::Win32FileSystem files;
  ovra::platform::Win32Clock clock;
  ovra::platform::Win32WaveOut device;
  ovra::soundplayer::playSound(files, clock, device);
  ExitProcess(0);
}
