#pragma once
// The window procedure's own state: activation, the minimized flag, mouse capture and drags.

#include <cstdint>

#include "viewer/screen/control_line_inputs.h"
#include "viewer/screen/mouse_fields.h"

namespace ovra::viewer::shell {

// Attribute of the control lines: bright while the viewer is the active window.
using screen::kLineAttributeActive;
using screen::kLineAttributeInactive;

constexpr uint8_t kCaptured = 0x80;
constexpr uint8_t kLeftDown = 0x02;
constexpr uint8_t kRightDown = 0x01;

enum class DragMode : uint8_t { None, Content, ScrollBar, WindowMove, Selection };

// The top-line system button under which the left button went down; it acts only when released
// over the same button.
enum class SystemButton : uint8_t { None = 0, Minimize = 0x01, Alternate = 0x02, ResizeCorner = 0x08, Close = 0x80 };

struct WindowState {
  uint8_t lineAttribute = kLineAttributeInactive;
  bool active = false;
  bool minimized = false;     // the viewer minimized itself
  bool restoreGuard = false;  // the activation caused by a restore keeps the focus here
  uint8_t capture = 0;
  DragMode drag = DragMode::None;
  SystemButton pendingButton = SystemButton::None;
  int mouseX = 0, mouseY = 0;  // client pixels, from the last mouse message
  bool pointerInside = false;  // since the last mouse message; the tick clears it when the pointer leaves
  int originX = 0, originY = 0;  // where the button went down (moved along by resize steps)
  screen::MouseFields fields;    // what lies under the pointer, recognised every tick
  screen::CursorId shownCursor = screen::CursorId::Arrow;
};

}  // namespace ovra::viewer::shell
