// Ovwd.exe: the invisible watchdog of one viewer. A hidden window exists only to receive the
// 200 ms timer; each timer message runs one check of the heartbeat. When the viewer had to be
// killed, the restart runs after the message loop has ended.

#include <windows.h>

#include <string>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_code_pages.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/window_owner.h"
#include "watchdog/watchdog.h"

namespace {

constexpr UINT_PTR kTimerId = 13;
constexpr UINT kTimerInterval = 200;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* const watchdog = ovra::platform::windowOwner<ovra::watchdog::Watchdog>(window, message, lParam);
  if (!watchdog) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return SetTimer(window, kTimerId, kTimerInterval, nullptr) ? 0 : -1;
    case WM_TIMER:
      if (wParam == kTimerId && !watchdog->check()) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The current directory with its trailing backslash: the folder of the viewer being guarded.
std::string currentDirectory() {
  char folder[MAX_PATH + 1] = {};
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
  return n > 0 && n < MAX_PATH ? std::string(folder, n) : std::string();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ovra::platform::Win32FileSystem files;
  ovra::platform::Win32Clock clock;
  ovra::platform::Win32Processes processes;
  ovra::platform::Win32CodePages codePages;
  ovra::platform::NoKeyState noKeys;
  ovra::platform::NoDesktop noDesktop;
  ovra::platform::Os os{files, clock, processes, codePages, noKeys, noDesktop};
  ovra::watchdog::Watchdog watchdog(os, currentDirectory());
  if (!watchdog.start()) return 0;

  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "GDIwin";
  if (!RegisterClassExA(&windowClass)) return 0;
  // Never shown: the window only receives the timer.
  if (!CreateWindowExA(0, "GDIwin", "Ovwd", 0, 0, 0, 0, 0, nullptr, nullptr, instance, &watchdog)) return 0;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  watchdog.restart();  // does nothing unless the viewer was killed
  return 0;
}
