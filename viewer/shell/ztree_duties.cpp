/*
 * Keeps the viewer beside a ZTree window: the functions call the link, claim and placement code
 * and turn its answers into redraw flags, a posted key or a changed window state. startZtreeDuties
 * has to come first, since it fills the claim and the placement from the switches and settings.
 * After that they meet in shared state: a zbar.ztreeWindow of 0 stands for no known ZTree window,
 * and a focus request raised in one step becomes a countdown that returnFocus carries out in
 * another.
 */
#include "viewer/shell/ztree_duties.h"

namespace ovra::viewer::shell {

void startZtreeDuties(Viewer& v) {
  ztree::ZtreeClaim& c = v.ztreeClaim;
  c.osFamily = v.osFamily;
  c.ownZbarPath = v.directory.path(kZbarFile);
  c.zdDirectory = v.switches.ztreeDirectory;
  c.remote = !v.switches.driveRemap.empty();
  c.quitWithZtree = ztree::QuitWithZtree(uint8_t(v.switches.quitWithZtree));
  ztree::Placement& p = v.placement;
  p.currentX = v.settings.x;
  p.noBackZOrder = v.switches.noBackZOrder;
  if (v.switches.noSlide) ztree::stopSliding(p, v.settings.x);
  p.focusBackRequest = v.settings.focusRedirection;  // stored on ('M'): ZTree gets the focus back
}

void applyZOrder(Viewer& v, platform::Os& os) {
  ztree::applyZOrderRequest(v.placement, os.desktop, v.keys.modifiers != 0, v.settings.x, v.settings.y);
}

void notifyZtree(Viewer& v, platform::Os& os) {
  const platform::WindowHandle window = ztree::stepZtreeNotice(v.zbar, os.files);
  platform::Desktop& desktop = os.desktop;
  // The recorded handle may be stale by now, so the key is posted only when it still names a
  // window.
  if (window != 0 && desktop.isWindow(window)) desktop.postKeyDown(window, platform::kVkF3);
}

void returnFocus(Viewer& v, platform::Os& os) {
  if (!ztree::stepFocusReturn(v.placement, os.desktop, v.zbar.ztreeWindow)) return;
  v.window.lineAttribute = kLineAttributeInactive;
  v.window.active = false;
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
}

bool ztreeLinkLost(Viewer& v, platform::Os& os) {
  const ztree::LinkChange change = ztree::keepLink(v.ztreeClaim, v.zbar, {os.files, os.processes, os.desktop});
  if (change != ztree::LinkChange::None) v.screen.redrawFlags |= screen::kRedrawEverything;
  return change == ztree::LinkChange::Quit;
}

void trackMouse(Viewer& v, platform::Os& os) {
  ztree::Placement& p = v.placement;
  // Returning here leaves mouseOver as minimizeViewer set it, for writeMouseOverZtree to pass on.
  if (v.window.minimized) return;
  platform::Desktop& desktop = os.desktop;
  desktop.cursorPos(p.cursor);
  desktop.windowRect(p.viewerWindow, p.viewerRect);
  // Emptied, so that the position of an earlier ZTree does not enter the tracking.
  if (v.zbar.ztreeWindow == 0) p.ztreeRect = {};
  else desktop.windowRect(v.zbar.ztreeWindow, p.ztreeRect);
  ztree::trackMouseAndSlide(p, ztree::ztreeMode(v.zbar), v.settings.x, v.screen.geometry.cellWidth);
}

void writeMouseOverZtree(Viewer& v) { ztree::updateMouseOverZtree(v.ztreeClaim, v.zbar, v.placement.mouseOver); }

void minimizeViewer(Viewer& v, ViewerWindow& window) {
  v.placement.mouseOver = ztree::kMouseOverZtree;
  v.window.minimized = true;
  window.minimize();
}

bool toggleFocusRedirection(Viewer& v) {
  v.settings.focusRedirection = !v.settings.focusRedirection;
  return true;
}

void honourFocusBackRequest(Viewer& v) {
  ztree::Placement& p = v.placement;
  // Without a ZTree window the request stays set, so a later call can still honour it.
  if (!p.focusBackRequest || v.zbar.ztreeWindow == 0) return;
  p.focusBackRequest = false;
  p.focusReturnCountdown = 1;
}

void minimizeBesideZtree(Viewer& v, ViewerWindow& window) {
  if (v.switches.startMinimized) {
    // Cleared on first use, so a second call does not minimize a viewer that was restored.
    v.switches.startMinimized = false;
    minimizeViewer(v, window);
  }
  if (v.settings.focusRedirection && v.zbar.ztreeWindow != 0) v.placement.focusReturnCountdown = 1;
}

void checkForegroundWindow(Viewer& v, platform::Os& os) {
  if (!ztree::searchPhaseWraps(v.ztreeClaim)) return;
  platform::WindowHandle focus = 0;
  if (!os.desktop.foregroundFocus(focus)) return;  // tried again at the next check
  ztree::checkForeground(v.placement, focus, v.zbar.ztreeWindow, ztree::ztreeMode(v.zbar), v.zbar.followState,
                         v.settings.x);
}

void focusZtree(Viewer& v, platform::Os& os) {
  // returnFocusToZtree may change viewerHasFocus; the old value tells whether the top line needs a
  // redraw.
  const bool held = v.placement.viewerHasFocus;
  ztree::returnFocusToZtree(v.placement, os.desktop, v.zbar.ztreeWindow, v.settings.focusRedirection);
  if (held != v.placement.viewerHasFocus) v.screen.redrawFlags |= screen::kRedrawTopLines;  // the focus field
}

ztree::ZbarEvent pollForNewRecord(Viewer& v, platform::Os& os) {
  const ztree::ZbarEvent event = ztree::pollZbar(v.zbar, os.files);
  // takeQuitRecord is reached only for a Quit event, because || stops at a true left side; other
  // records must not arm the quit.
  if (event != ztree::ZbarEvent::Quit || ztree::takeQuitRecord(v.ztreeClaim)) return event;
  return ztree::ZbarEvent::ShowEntry;
}

bool quitWithZtreeCloses(Viewer& v) {
  if (ztree::quitRuleCloses(v.ztreeClaim, v.zbar)) return true;
  v.screen.redrawFlags |= screen::kRedrawTopLines;
  return false;
}

}  // namespace ovra::viewer::shell
