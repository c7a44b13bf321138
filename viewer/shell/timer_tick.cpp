#include "viewer/shell/timer_tick.h"

#include "viewer/shell/entry_forms.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/keys/keyboard_polling.h"
#include "viewer/screen/ztree_colors.h"
#include "viewer/shell/picture_glue.h"
#include "viewer/shell/record_dispatch.h"
#include "viewer/shell/window_layout.h"
#include "viewer/shell/y_command_duties.h"
#include "viewer/shell/ztree_duties.h"

namespace ovra::viewer::shell {
namespace {

constexpr int kIdleCheckReload = 20;
constexpr int kBlinkCycle = 70;
constexpr int kBlinkMark = 19;

// The blink of the data-entry cursor on the bottom line: repainted as it goes off and on.
void blink(Viewer& v) {
  if (v.tick.blinkCounter == kBlinkMark) v.screen.redrawFlags |= screen::kRedrawBottomLines;
  if (--v.tick.blinkCounter > 0) return;
  v.tick.blinkCounter = kBlinkCycle;
  v.screen.redrawFlags |= screen::kRedrawBottomLines;
}

// /mi: the fourth tick after the start minimizes the window.
void minimizeCountdown(Viewer& v, ViewerWindow& window) {
  if (v.tick.minimizeCountdown == 0 || --v.tick.minimizeCountdown != 0) return;
  minimizeBesideZtree(v, window);
}

// The viewer does not run without its watchdog: the running watchdog's program file cannot be
// deleted, so a successful deletion means it has gone.
void idleCheck(Viewer& v, platform::Os& os, ViewerWindow& window) {
  if (transform::commandRunning(v.transform) || --v.tick.idleCheckCountdown >= 0) return;
  v.tick.idleCheckCountdown = kIdleCheckReload;
  outputFileIdleCheck(v, os);
  if (os.files.remove(v.directory.path(kWatchdogProgram))) window.close();
}

// ZTree's colors, read with ztw.ini at a claim, become scheme 0's, and the window is laid out anew.
void syncZtreeColors(Viewer& v, ViewerWindow& window) {
  ztree::ZtreeClaim& claim = v.ztreeClaim;
  if (!claim.newColors) return;
  claim.newColors = false;
  screen::applyZTreeSettings(v.screen.colors, claim.ztreeIni.data(), claim.ztreeIniSize);
  layoutWindow(v, window);
}

// The tap of a right modifier key, seen by the keyboard's polling, asks for the selected file to be
// played; the sound step runs while a request is pending.
void playSound(Viewer& v, platform::Os& os) {
  if (v.keys.soundRequest) {
    v.keys.soundRequest = false;
    sound::requestSound(v.sound);
  }
  sound::soundStep(v.sound, sound::SoundSystem{os, v.lockFile.get(), v.directory.folder}, v.view.pathWide);
}

// Steps 7 to 14, while the ZTree link holds; false when ZTree's quit record sends the tick to the
// quit branch.
bool followZtree(Viewer& viewer, platform::Os& os, ViewerWindow& window, keys::CommandExecutor* commands) {
  // 7, with the right-modifier tap window of step 2 counted down first
  keys::pollKeyboard(viewer.keys, viewer.osFamily, os.keyState, viewer.screen.redrawFlags);
  playSound(viewer, os);                      // 8
  trackMouse(viewer, os);                     // 9
  trackPointer(viewer, window);
  writeMouseOverZtree(viewer);                // 10
  keys::stepKeyDisplay(viewer.keys, viewer.screen.redrawFlags);  // 11
  minimizeCountdown(viewer, window);          // 12
  checkForegroundWindow(viewer, os);          // 13
  return dispatchRecord(viewer, os, commands) != RecordOutcome::Quit;  // 14
}

// A page drawn over a file that changed under the view asked for the file to be read again; the
// tick does it here, before the refresh, so that painting never loads anything.
void reloadChangedFile(Viewer& v, platform::Os& os) {
  if (!v.view.reloadRequested) return;
  v.view.reloadRequested = false;
  ViewerPictureLoader pictures(v, os);
  viewing::reloadSelectedFile(v.view, os.files, v.buffers(), loadContextOf(v, pictures));
  v.screen.redrawFlags |= screen::kRedrawEverything;
}

// The end of indexing, of a CRC pass or of a Y command leaves pages the viewer no longer needs.
void trimWorkingSet(Viewer& v, platform::Os& os) {
  if (!v.view.trimWorkingSetRequested) return;
  v.view.trimWorkingSetRequested = false;
  if (os.self) os.self->trimWorkingSet();
}

}  // namespace

screen::ScreenMode screenModeOf(const Viewer& v) {
  screen::ScreenMode mode;
  mode.comMode = v.settings.comMode;
  mode.graphicView = pictureShown(v);
  mode.moveResizeMode = v.keys.moveResizeMode;
  mode.showScrollPosition = v.view.nature != viewing::FileNature::None;
  return mode;
}

void TimerTick(Viewer& viewer, platform::Os& os, ViewerWindow& window, screen::ScreenPainters& painters,
               keys::CommandExecutor* commands) {
  if (viewer.shutDown) return;
  applyZOrder(viewer, os);                    // 1
  blink(viewer);                              // 3
  notifyZtree(viewer, os);                    // 4
  returnFocus(viewer, os);                    // 5
  const bool lost = ztreeLinkLost(viewer, os);  // 6
  syncZtreeColors(viewer, window);
  const bool linked = !lost && followZtree(viewer, os, window, commands);  // 7 to 14
  if (!linked && quitWithZtreeCloses(viewer)) {  // the quit branch
    window.close();
    return;
  }
  // 17, unless a new layout is still settling (16), which holds the rest of the tick back.
  if (viewer.screen.backgroundCountdown <= 1) stepDataEntry(viewer, os);
  if (!viewer.dataEntry.open) honourFocusBackRequest(viewer);  // 17, its last part
  trimWorkingSet(viewer, os);
  reloadChangedFile(viewer, os);
  viewer.screen.mode = screenModeOf(viewer);
  showPicture(viewer);
  switch (screen::RefreshScreen(viewer.screen, painters)) {  // 18
    case screen::RefreshResult::Painted:
      // A page that found its file changed is not shown: the next tick reads the file and draws it.
      if (!viewer.view.reloadRequested) window.invalidate();
      break;
    case screen::RefreshResult::NothingToPaint: idleCheck(viewer, os, window); break;
    case screen::RefreshResult::WaitingForBackground: break;
  }
  if (viewer.tick.exitRequested && !viewer.shutDown) window.close();  // 19
}

}  // namespace ovra::viewer::shell
