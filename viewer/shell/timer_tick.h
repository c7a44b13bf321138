#pragma once
// The 10 ms timer tick: every periodic duty of the viewer, in a fixed order, none of which waits.

#include "platform/os.h"
#include "viewer/screen/screen.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

void TimerTick(Viewer& viewer, platform::Os& os, ViewerWindow& window, screen::ScreenPainters& painters);

}  // namespace ovra::viewer::shell
