/*
 * Finds, inspects, places and sends keys to top-level windows of the desktop through user32. A
 * WindowHandle passes through hwndOf on its way to the system and through windowHandleOf on its
 * way back, with 0 standing for no window. The queries for rectangle, cursor and focus write their
 * result only when the system call succeeds.
 */
#include "platform/win32/win32_desktop.h"

#include <windows.h>

#include <vector>

namespace ovra::platform {
namespace {

// Window handles keep 32 significant bits; they are sign-extended into a 64-bit HWND.
HWND hwndOf(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(window))); }

}  // namespace

WindowHandle windowHandleOf(void* hwnd) { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(hwnd)); }

// A null parent searches the top-level windows. Passing the last result as `after` continues
// behind it in Z order, so repeated calls walk through the windows of one class.
WindowHandle Win32Desktop::findWindow(const std::string& className, WindowHandle after) {
  return windowHandleOf(FindWindowExA(nullptr, after ? hwndOf(after) : nullptr, className.c_str(), nullptr));
}

std::string Win32Desktop::windowTitle(WindowHandle window, size_t limit) {
  // One character more than the limit, for the terminating null: with limit 5, "Notepad" comes
  // back as "Notep".
  std::vector<char> title(limit + 1);
  const int n = GetWindowTextA(hwndOf(window), title.data(), int(title.size()));
  return std::string(title.data(), n > 0 ? size_t(n) : 0);
}

bool Win32Desktop::windowProcess(WindowHandle window, uint32_t& processId) {
  DWORD id = 0;
  const DWORD thread = GetWindowThreadProcessId(hwndOf(window), &id);
  processId = id;
  // Success is judged by the thread id; on failure processId has still been overwritten.
  return thread != 0;
}

bool Win32Desktop::isWindow(WindowHandle window) { return window != 0 && IsWindow(hwndOf(window)) != FALSE; }

bool Win32Desktop::windowRect(WindowHandle window, Rect& rect) {
  RECT r;
  if (!GetWindowRect(hwndOf(window), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

bool Win32Desktop::cursorPos(Point& point) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  point = {p.x, p.y};
  return true;
}

bool Win32Desktop::foregroundFocus(WindowHandle& window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // Thread 0 means the foreground thread. The call needs cbSize set, and it can succeed with no
  // focused window, which gives handle 0.
  if (!GetGUIThreadInfo(0, &info)) return false;
  window = windowHandleOf(info.hwndFocus);
  return true;
}

bool Win32Desktop::setForeground(WindowHandle window) { return SetForegroundWindow(hwndOf(window)) != FALSE; }

bool Win32Desktop::place(WindowHandle window, ZOrder order, int32_t x, int32_t y) {
  // Indexed by ZOrder's numeric value, so the entries must stay in the enum's order; the assertion
  // checks only their number.
  static const HWND kAfter[] = {HWND_TOPMOST, HWND_BOTTOM, HWND_NOTOPMOST};
  static_assert(sizeof kAfter / sizeof kAfter[0] == size_t(ZOrder::NotTopmost) + 1, "one entry for each ZOrder");
  // SWP_NOSIZE makes the two zero sizes ignored, and SWP_NOACTIVATE leaves the active window as it
  // is.
  return SetWindowPos(hwndOf(window), kAfter[static_cast<int>(order)], x, y, 0, 0,
                      SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

bool Win32Desktop::postKeyDown(WindowHandle window, uint32_t virtualKey) {
  // For a window of another thread this returns without waiting for the key to be handled, so a
  // hung receiver cannot block the caller.
  return SendNotifyMessageA(hwndOf(window), WM_KEYDOWN, virtualKey, 0) != FALSE;
}

}  // namespace ovra::platform
