/*
 * Answers desktop queries from a map of windows and from public cursor and focus fields that tests
 * set. Calls that change the foreground, place a window or post a key are recorded first and
 * checked afterwards, so the records also hold attempts on windows that do not exist.
 */
#include "platform/fake/fake_desktop.h"

namespace ovra::platform {

FakeDesktop::Window& FakeDesktop::add(WindowHandle handle, const std::string& className,
                                      const std::string& title, uint32_t processId) {
  // An existing window under this handle is replaced, and its rectangle is reset.
  Window& w = windows_[handle];
  w = Window{className, title, processId, {}};
  return w;
}

WindowHandle FakeDesktop::findWindow(const std::string& className, WindowHandle after) {
  // The search resumes strictly above `after`, so it carries on even if that window has been
  // closed meanwhile; 0 starts at the lowest handle.
  for (auto it = after ? windows_.upper_bound(after) : windows_.begin(); it != windows_.end(); ++it)
    if (it->second.className == className) return it->first;
  return 0;
}

std::string FakeDesktop::windowTitle(WindowHandle window, size_t limit) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? std::string() : it->second.title.substr(0, limit);
}

bool FakeDesktop::windowProcess(WindowHandle window, uint32_t& processId) {
  const auto it = windows_.find(window);
  // A missing window and one without an owner both give process 0 and false.
  processId = it == windows_.end() ? 0 : it->second.processId;
  return processId != 0;
}

bool FakeDesktop::windowRect(WindowHandle window, Rect& rect) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  rect = it->second.rect;
  return true;
}

bool FakeDesktop::cursorPos(Point& point) {
  if (cursorKnown) point = cursor;
  return cursorKnown;
}

bool FakeDesktop::foregroundFocus(WindowHandle& window) {
  if (focusKnown) window = focus;
  return focusKnown;
}

bool FakeDesktop::setForeground(WindowHandle window) {
  foregroundCalls.push_back(window);
  if (!isWindow(window)) return false;
  focus = window;
  return true;
}

bool FakeDesktop::place(WindowHandle window, ZOrder order, int32_t x, int32_t y) {
  placements.push_back({window, order, x, y});
  if (!isWindow(window)) return false;
  Rect& r = windows_[window].rect;
  // Moves without resizing: a window from 10 to 110 placed at x = 50 ends at 150.
  r = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
  return true;
}

bool FakeDesktop::postKeyDown(WindowHandle window, uint32_t virtualKey) {
  postedKeys.push_back({window, virtualKey});
  return isWindow(window);
}

}  // namespace ovra::platform
