/*
 * Updates the window state, the focus flag and the redraw flags when the window gains or loses
 * activation, and tells the caller whether to pass the focus on to ZTree.
 */
#include "viewer/shell/activation.h"

namespace ovra::viewer::shell {
namespace {

void setActive(WindowState& s, bool active) {
  s.active = active;
  s.lineAttribute = active ? kLineAttributeActive : kLineAttributeInactive;
}

}  // namespace

bool onActivate(WindowState& s, bool& viewerHasFocus, Activation kind, bool focusRedirection, bool ztreeKnown,
                screen::RedrawFlags& redraw) {
  redraw |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
  bool focusZtree = false;
  switch (kind) {
    case Activation::Inactive:
      setActive(s, false);
      viewerHasFocus = false;
      return false;
    case Activation::ClickActive:
      setActive(s, true);
      viewerHasFocus = true;
      break;
    case Activation::Active:
      // The guard works once: it is cleared here, and this activation changes nothing else but the
      // redraw flags.
      if (s.restoreGuard) {
        s.restoreGuard = false;
        return false;
      }
      focusZtree = focusRedirection && ztreeKnown;
      // When the focus is about to go back to ZTree, the control lines take the inactive attribute
      // at once.
      setActive(s, !focusZtree);
      break;
  }
  // Only a pending Minimize is dropped; another pending button stays.
  if (s.pendingButton == SystemButton::Minimize) s.pendingButton = SystemButton::None;
  s.minimized = false;
  return focusZtree;
}

}  // namespace ovra::viewer::shell
