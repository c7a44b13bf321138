#pragma once
// How a window procedure reaches the object it serves: the object is handed to CreateWindowEx as
// its creation parameter and kept in the window's GWLP_USERDATA from WM_NCCREATE on.

#include <windows.h>

namespace ovra::platform {

// The window's owner, or null for the few messages that come before WM_NCCREATE.
template <class Owner>
Owner* windowOwner(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace ovra::platform
