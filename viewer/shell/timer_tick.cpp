#include "viewer/shell/timer_tick.h"

#include "viewer/shell/command_processing.h"
#include "viewer/shell/keyboard_polling.h"

namespace ovra::viewer::shell {
namespace {

constexpr int kIdleCheckReload = 20;

// /mi: the fourth tick after the start minimizes the window.
void minimizeCountdown(Viewer& v, ViewerWindow& window) {
  if (v.tick.minimizeCountdown == 0 || --v.tick.minimizeCountdown != 0) return;
  if (v.switches.startMinimized) {
    v.switches.startMinimized = false;
    v.window.minimized = true;
    window.minimize();
  }
}

// The viewer does not run without its watchdog: the running watchdog's program file cannot be
// deleted, so a successful deletion means it has gone.
void idleCheck(Viewer& v, platform::Os& os, ViewerWindow& window) {
  if (--v.tick.idleCheckCountdown >= 0) return;
  v.tick.idleCheckCountdown = kIdleCheckReload;
  if (os.files.remove(v.directory.path(kWatchdogProgram))) window.close();
}

}  // namespace

void TimerTick(Viewer& viewer, platform::Os& os, ViewerWindow& window, screen::ScreenPainters& painters,
               CommandExecutor* commands) {
  if (viewer.shutDown) return;
  if (os.keyState) pollKeyboard(viewer.keys, viewer.osFamily, *os.keyState, viewer.screen.redrawFlags);
  stepKeyDisplay(viewer.keys, viewer.screen.redrawFlags);
  minimizeCountdown(viewer, window);
  processCommands(viewer, os, commands);
  viewer.screen.mode.showScrollPosition = viewer.view.nature != viewing::FileNature::None;
  switch (screen::RefreshScreen(viewer.screen, painters)) {
    case screen::RefreshResult::Painted: window.invalidate(); break;
    case screen::RefreshResult::NothingToPaint: idleCheck(viewer, os, window); break;
    case screen::RefreshResult::WaitingForBackground: break;
  }
  if (viewer.tick.exitRequested && !viewer.shutDown) window.close();
}

}  // namespace ovra::viewer::shell
