#pragma once
// A window's device context (GetDC), given back by its owner (ReleaseDC) on every way out. A null
// window gives the screen's.

#include <windows.h>

namespace ovra::platform {

class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace ovra::platform
