#pragma once
// WM_ACTIVATE: which line attribute the control lines take, whether the viewer holds the focus
// after a click (its focus field is then red), and whether the focus goes straight back to ZTree.

#include "viewer/screen/redraw_flags.h"
#include "viewer/shell/window_state.h"

namespace ovra::viewer::shell {

enum class Activation { Inactive, Active, ClickActive };  // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE

// A click activation sets `viewerHasFocus` (the viewer keeps the focus while the button is down,
// and for good with redirection off); losing the activation clears it; an activation by other
// means leaves it as it is. Returns true when the caller must bring ZTree to the foreground (focus
// redirection is on, a ZTree window is known, and the activation did not come from a click or a
// restore); handing the focus back clears `viewerHasFocus` there.
bool onActivate(WindowState& state, bool& viewerHasFocus, Activation kind, bool focusRedirection, bool ztreeKnown,
                screen::RedrawFlags& redraw);

}  // namespace ovra::viewer::shell
