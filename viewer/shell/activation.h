#pragma once
// WM_ACTIVATE: which line attribute the control lines take and whether the focus goes straight
// back to ZTree.

#include "viewer/screen/redraw_flags.h"
#include "viewer/shell/window_state.h"

namespace ovra::viewer::shell {

enum class Activation { Inactive, Active, ClickActive };  // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE

// Returns true when the caller must bring ZTree to the foreground (focus redirection is on, a
// ZTree window is known, and the activation did not come from a click or a restore).
bool onActivate(WindowState& state, Activation kind, bool focusRedirection, bool ztreeKnown,
                screen::RedrawFlags& redraw);

}  // namespace ovra::viewer::shell
