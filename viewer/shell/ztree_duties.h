#pragma once
// The tick's duties of the ZTree link, each in its place of the tick's order: they hand the
// viewer's state to the link, claim and placement code of viewer/ztree and carry out what it asks
// of the desktop.

#include "platform/os.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// After a successful start: the switches and settings that the link and the placement follow.
void startZtreeDuties(Viewer& v);

// Step 1: a Z-order request of the foreground check, carried out.
void applyZOrder(Viewer& v, platform::Os& os);
// Step 4: the F3 notice to ZTree when its countdown runs out.
void notifyZtree(Viewer& v, platform::Os& os);
// Step 5: the focus goes back to ZTree when its countdown runs out.
void returnFocus(Viewer& v, platform::Os& os);
// Step 6: the link's upkeep; true when the ZTree was lost with quit-with-ZTree armed.
bool ztreeLinkLost(Viewer& v, platform::Os& os);
// Step 9: the cursor and the windows, the slide, the mouse over ZTree (not while minimized).
void trackMouse(Viewer& v, platform::Os& os);
// Step 10: the mouse-over byte into ztr.flg.
void writeMouseOverZtree(Viewer& v);
// Step 12, when the /mi countdown ran out: minimized over ZTree, focus back to ZTree.
void minimizeBesideZtree(Viewer& v, ViewerWindow& window);
// Step 13: every fourth tick, the foreground check.
void checkForegroundWindow(Viewer& v, platform::Os& os);
// Step 14: whether zbar.dat holds a new record, and what it asks for. A quit record with
// quit-with-ZTree requested comes back as ZbarEvent::Quit after arming the quit; any other quit
// record is shown like "@" (ShowEntry).
ztree::ZbarEvent pollForNewRecord(Viewer& v, platform::Os& os);
// After a click and on activation: the focus goes back to ZTree when redirection is on.
void focusZtree(Viewer& v, platform::Os& os);
// Sh/Ctrl-F9 and the focus field: focus redirection on or off (kept in the settings).
bool toggleFocusRedirection(Viewer& v);
// Minimized, the viewer is not under the mouse: ZTree is told the mouse is over it.
void minimizeViewer(Viewer& v, ViewerWindow& window);
// The focus back to ZTree once a ZTree window is known, when something asked for it (a start
// with redirection stored on, the end of a data entry).
void honourFocusBackRequest(Viewer& v);
// The quit branch: true when the viewer closes; otherwise the top line is redrawn.
bool quitWithZtreeCloses(Viewer& v);

}  // namespace ovra::viewer::shell
