#pragma once
// What the tick and the input handlers ask of the viewer's own window; the program's entry code
// implements it with the real window, tests with a recorder.

#include <cstdint>

namespace ovra::viewer::shell {

class ViewerWindow {
 public:
  virtual ~ViewerWindow() = default;
  // The frame buffer changed: the whole window is to be repainted.
  virtual void invalidate() = 0;
  virtual void minimize() = 0;
  // The WM_CLOSE handling: shutdown, then the window is destroyed.
  virtual void close() = 0;
  // ShowWindow(SW_RESTORE).
  virtual void restore() = 0;
  // A new layout: the new size first, then the position, both on top (HWND_TOP).
  virtual void place(int x, int y, int width, int height) = 0;
  // A move by the mouse or the keys: SetWindowPos(HWND_TOP, x, y, SWP_NOSIZE).
  virtual void moveTo(int x, int y) = 0;
  // SetCapture / ReleaseCapture.
  virtual void captureMouse(bool on) = 0;
  // SetCursor with cursor resource `id` (1 to 17).
  virtual void setCursor(int id) = 0;
  // The desktop's color as a COLORREF, read at each flood of a new layout.
  virtual uint32_t desktopColor() = 0;
};

}  // namespace ovra::viewer::shell
