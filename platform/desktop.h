#pragma once
// Windows on the desktop as the viewer sees them: ZTree's console window found by its class, title
// and owning process, rectangles and the cursor, the foreground window and its focus, placing a
// window in the Z order, and a key posted to another program's window. Window handles are the
// 32-bit values that Windows keeps significant in every process (and that zbar.dat carries).

#include <cstdint>
#include <string>

#include "platform/virtual_keys.h"

namespace ovra::platform {

using WindowHandle = uint32_t;  // 0: none

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int32_t x = 0, y = 0;
};

// Where SetWindowPos puts a window in the Z order.
enum class ZOrder : uint8_t { Topmost, Bottom, NotTopmost };

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The next top-level window of `className` after `after` (0: the first), hidden ones included;
  // 0 when there is none.
  virtual WindowHandle findWindow(const std::string& className, WindowHandle after) = 0;
  // At most `limit` characters of the title; empty when it has none or the window is gone.
  virtual std::string windowTitle(WindowHandle window, size_t limit) = 0;
  // The process owning the window; false when no thread owns it.
  virtual bool windowProcess(WindowHandle window, uint32_t& processId) = 0;
  virtual bool isWindow(WindowHandle window) = 0;
  virtual bool windowRect(WindowHandle window, Rect& rect) = 0;
  virtual bool cursorPos(Point& point) = 0;
  // The window with the keyboard focus in the foreground thread; false when none is known.
  virtual bool foregroundFocus(WindowHandle& window) = 0;
  virtual bool setForeground(WindowHandle window) = 0;
  // Moves the window to (x, y) at `order`, keeping its size and without activating it.
  virtual bool place(WindowHandle window, ZOrder order, int32_t x, int32_t y) = 0;
  // A WM_KEYDOWN of `virtualKey` with lParam 0, sent without waiting for the receiver.
  virtual bool postKeyDown(WindowHandle window, uint32_t virtualKey) = 0;
};

// The desktop of a program without windows (and of tests that do not look at windows): nothing
// is found and every call fails.
class NoDesktop final : public Desktop {
 public:
  WindowHandle findWindow(const std::string&, WindowHandle) override { return 0; }
  std::string windowTitle(WindowHandle, size_t) override { return {}; }
  bool windowProcess(WindowHandle, uint32_t&) override { return false; }
  bool isWindow(WindowHandle) override { return false; }
  bool windowRect(WindowHandle, Rect&) override { return false; }
  bool cursorPos(Point&) override { return false; }
  bool foregroundFocus(WindowHandle&) override { return false; }
  bool setForeground(WindowHandle) override { return false; }
  bool place(WindowHandle, ZOrder, int32_t, int32_t) override { return false; }
  bool postKeyDown(WindowHandle, uint32_t) override { return false; }
};

}  // namespace ovra::platform
