#pragma once
// The desktop of Windows, one user32 call per operation.

#include "platform/desktop.h"

namespace ovra::platform {

class Win32Desktop final : public Desktop {
 public:
  WindowHandle findWindow(const std::string& className, WindowHandle after) override;
  std::string windowTitle(WindowHandle window, size_t limit) override;
  bool windowProcess(WindowHandle window, uint32_t& processId) override;
  bool isWindow(WindowHandle window) override;
  bool windowRect(WindowHandle window, Rect& rect) override;
  bool cursorPos(Point& point) override;
  bool foregroundFocus(WindowHandle& window) override;
  bool setForeground(WindowHandle window) override;
  bool place(WindowHandle window, ZOrder order, int32_t x, int32_t y) override;
  bool postKeyDown(WindowHandle window, uint32_t virtualKey) override;
};

// The handle of a window as the desktop names it, and back.
WindowHandle windowHandleOf(void* hwnd);

}  // namespace ovra::platform
