// viewer_stand_in.exe, copied into a test folder as Ovra.exe: stands in for the viewer that the
// watchdog guards. Each start appends one line to started.txt beside it: its Windows process id,
// its tick count and its exact command line. It then waits until stop.flag appears beside it
// (at most 60 s) and ends. A GUI program without a window, like the viewer at its start.

#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char module[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder(module, n);
  folder.erase(folder.rfind('\\') + 1);
  if (FILE* f = std::fopen((folder + "started.txt").c_str(), "ab")) {
    std::fprintf(f, "%lu %lu %s\n", GetCurrentProcessId(), GetTickCount(), GetCommandLineA());
    std::fclose(f);
  }
  const std::string stop = folder + "stop.flag";
  for (int waited = 0; waited < 60000 && GetFileAttributesA(stop.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50)
    Sleep(50);
  return 0;
}
