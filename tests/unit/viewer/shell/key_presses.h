#pragma once
// A key pressed on the viewer's window in the shell tests: the modifiers held down around it, in
// the order the window's messages bring them.

#include <cstdint>

#include "platform/virtual_keys.h"
#include "viewer/keys/command_executor.h"
#include "viewer/keys/key_command_table.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell::testing {

// `modifiers`: keys::kShift, kCtrl and kAlt.
inline void pressKey(Viewer& viewer, keys::CommandExecutor& executor, uint8_t vk, uint8_t modifiers = 0) {
  keys::KeyboardState& k = viewer.keys;
  screen::RedrawFlags& redraw = viewer.screen.redrawFlags;
  const bool alt = modifiers & keys::kAlt;
  if (modifiers & keys::kShift) keys::keyDown(k, redraw, executor, platform::kVkShift, alt);
  if (modifiers & keys::kCtrl) keys::keyDown(k, redraw, executor, platform::kVkControl, alt);
  if (alt) keys::keyDown(k, redraw, executor, platform::kVkMenu, true);
  keys::keyDown(k, redraw, executor, vk, alt);
  keys::keyUp(k, redraw, vk, alt);
  if (alt) keys::keyUp(k, redraw, platform::kVkMenu, true);
  if (modifiers & keys::kCtrl) keys::keyUp(k, redraw, platform::kVkControl, false);
  if (modifiers & keys::kShift) keys::keyUp(k, redraw, platform::kVkShift, false);
}

}  // namespace ovra::viewer::shell::testing
