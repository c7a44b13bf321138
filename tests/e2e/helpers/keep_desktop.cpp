// keep_desktop.exe: stays on the desktop of its Wine session, without a window, until the wine
// server ends it (the prefix fixture's stop). Wine closes a desktop, with the explorer that owns its
// window, about a second after the last program on it has ended; a program started just then can
// join the closing desktop, or find it half gone, and cannot make its window. With this program on
// it, the desktop lives for the whole session, as the user's desktop does on Windows. A second copy
// (a fixture run again on a server left running) ends at once.

#include <windows.h>

int main() {
  CreateMutexA(nullptr, FALSE, "ovra_e2e_keep_desktop");
  if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
  // A user32 call: the process is on the desktop from user32's start, this makes sure it loads.
  if (!GetThreadDesktop(GetCurrentThreadId())) return 1;
  for (;;) Sleep(INFINITE);
}
