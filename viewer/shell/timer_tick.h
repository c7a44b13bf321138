#pragma once
// The 10 ms timer tick: every periodic duty of the viewer, in a fixed order, none of which waits.

#include "platform/os.h"
#include "viewer/keys/command_executor.h"
#include "viewer/screen/screen.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// The screen's mode, derived from the viewer's state once per tick before the refresh.
screen::ScreenMode screenModeOf(const Viewer& viewer);

// `commands` runs the keys that ZTree passes on; a tick without it drops them.
void TimerTick(Viewer& viewer, platform::Os& os, ViewerWindow& window, screen::ScreenPainters& painters,
               keys::CommandExecutor* commands = nullptr);

}  // namespace ovra::viewer::shell
