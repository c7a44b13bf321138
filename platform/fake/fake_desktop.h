#pragma once
// The test double of the desktop: windows that tests put in (class, title, owning process,
// rectangle), a cursor and a focus window they move, and a record of every foreground change,
// placement and posted key, in the order they happened.

#include <map>
#include <vector>

#include "platform/desktop.h"

namespace ovra::platform {

class FakeDesktop final : public Desktop {
 public:
  struct Window {
    std::string className;
    std::string title;
    uint32_t processId = 0;  // 0: no thread owns it
    Rect rect;
  };
  struct Placement {
    WindowHandle window;
    ZOrder order;
    int32_t x, y;
  };
  struct PostedKey {
    WindowHandle window;
    uint32_t virtualKey;
  };

  WindowHandle findWindow(const std::string& className, WindowHandle after) override;
  std::string windowTitle(WindowHandle window, size_t limit) override;
  bool windowProcess(WindowHandle window, uint32_t& processId) override;
  bool isWindow(WindowHandle window) override { return windows_.count(window) != 0; }
  bool windowRect(WindowHandle window, Rect& rect) override;
  bool cursorPos(Point& point) override;
  bool foregroundFocus(WindowHandle& window) override;
  bool setForeground(WindowHandle window) override;
  bool place(WindowHandle window, ZOrder order, int32_t x, int32_t y) override;
  bool postKeyDown(WindowHandle window, uint32_t virtualKey) override;

  // Windows are enumerated in the order of their handles.
  Window& add(WindowHandle handle, const std::string& className, const std::string& title,
              uint32_t processId);
  void close(WindowHandle handle) { windows_.erase(handle); }
  Window& window(WindowHandle handle) { return windows_.at(handle); }

  Point cursor;
  bool cursorKnown = true;
  WindowHandle focus = 0;
  bool focusKnown = true;  // false: asking for the foreground's focus fails
  std::vector<WindowHandle> foregroundCalls;
  std::vector<Placement> placements;
  std::vector<PostedKey> postedKeys;

 private:
  std::map<WindowHandle, Window> windows_;
};

}  // namespace ovra::platform
