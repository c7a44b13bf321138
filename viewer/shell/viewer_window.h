#pragma once
// What the tick asks of the viewer's own window; the program's entry code implements it with the
// real window, tests with a recorder.

namespace ovra::viewer::shell {

class ViewerWindow {
 public:
  virtual ~ViewerWindow() = default;
  // The frame buffer changed: the whole window is to be repainted.
  virtual void invalidate() = 0;
  virtual void minimize() = 0;
  // The WM_CLOSE handling: shutdown, then the window is destroyed.
  virtual void close() = 0;
};

}  // namespace ovra::viewer::shell
