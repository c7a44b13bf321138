#include "viewer/shell/mouse_input.h"

#include "viewer/shell/pane_commands.h"
#include "viewer/shell/pane_mouse.h"
#include "viewer/shell/picture_glue.h"
#include "viewer/shell/window_drag.h"
#include "viewer/shell/ztree_duties.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {
namespace {

using screen::CursorId;
using screen::FieldAction;
using screen::MouseField;

bool graphicView(const Viewer& v) { return !v.settings.comMode && v.view.viewType == viewing::ViewType::Graphic; }

// While a slide holds the window aside it can be neither moved nor resized, and the cursor over
// its drag areas and its corner says so.
bool slidAside(const Viewer& v) { return ztree::slidAside(v.placement, v.settings.x); }

// SetCursor only when the wanted cursor differs from the one shown.
void showCursor(Viewer& v, ViewerWindow& window) {
  WindowState& w = v.window;
  if (w.fields.cursor == w.shownCursor) return;
  w.shownCursor = w.fields.cursor;
  window.setCursor(int(w.shownCursor));
}

void recognize(Viewer& v, ViewerWindow& window, int x, int y) {
  WindowState& w = v.window;
  screen::PointerInput in;
  in.x = x;
  in.y = y;
  in.graphicView = graphicView(v);
  in.slid = slidAside(v);
  in.captured = w.capture != 0;
  in.dragging = in.captured && w.drag != DragMode::None;
  in.openMenu = v.panes.openMenu();
  in.overlay = paneUnderPointer(v, x, y);
  screen::RecognizeField(w.fields, v.screen.geometry, in);
  // Hovering a drag area chooses the window move, so that the press only starts it.
  if (w.capture == 0) w.drag = w.fields.dragMove ? DragMode::WindowMove : DragMode::None;
  showCursor(v, window);
}

void storePosition(WindowState& w, int x, int y) {
  w.mouseX = x;
  w.mouseY = y;
  w.pointerInside = true;
}

// The common start of both presses: what lies under the pointer, activation, capture and the drag
// origin.
void press(Viewer& v, ViewerWindow& window, int x, int y, uint8_t button) {
  WindowState& w = v.window;
  storePosition(w, x, y);
  if (w.capture == 0) recognize(v, window, x, y);
  w.active = true;
  w.lineAttribute = kLineAttributeActive;
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
  window.captureMouse(true);
  w.capture = kCaptured | button;
  w.pendingButton = SystemButton::None;
  w.originX = x;
  w.originY = y;
}

void release(Viewer& v, ViewerWindow& window, uint8_t button) {
  WindowState& w = v.window;
  window.captureMouse(false);
  w.capture &= uint8_t(~(kCaptured | button));
  w.drag = DragMode::None;
}

// The scroll-bar drag: the pointer's offset below the top of the track (three cell heights and the
// top margin) sets the first shown row.
void scrollBarDrag(Viewer& v) {
  const auto& g = v.screen.geometry;
  if (viewing::scrollTo(v.view, v.screen.scrollIndicator, g.scrollIndicatorHeight,
                        v.window.mouseY - (3 * g.cellHeight + screen::kTopMargin)))
    v.screen.redrawFlags |= screen::kRedrawEverything;
}

bool scrollBarUsable(const Viewer& v) {
  return !v.settings.comMode && !graphicView(v) && v.screen.scrollIndicator.thumb != 0;
}

// A picture follows the pointer pixel by pixel; text a line for every cell height it travelled.
void contentDrag(Viewer& v) {
  WindowState& w = v.window;
  if (graphicView(v)) {
    if (dragPicture(v, w.mouseX - w.originX, w.mouseY - w.originY)) v.screen.redrawFlags |= screen::kRedrawEverything;
    w.originX = w.mouseX;
    w.originY = w.mouseY;
    return;
  }
  const int cell = v.screen.geometry.cellHeight;
  bool moved = false;
  for (; w.mouseY - w.originY >= cell; w.originY += cell) moved |= viewing::lineUp(v.view);
  for (; w.originY - w.mouseY >= cell; w.originY -= cell) moved |= viewing::lineDown(v.view);
  if (moved) v.screen.redrawFlags |= screen::kRedrawEverything;
}

SystemButton buttonOf(char fieldChar) {
  switch (fieldChar) {
    case screen::kMinimizeChar: return SystemButton::Minimize;
    case screen::kAlternateWindowChar: return SystemButton::Alternate;
    case screen::kCloseChar: return SystemButton::Close;
    case screen::kResizeCornerChar: return SystemButton::ResizeCorner;
    default: return SystemButton::None;
  }
}

MouseAction actionOf(SystemButton button) {
  switch (button) {
    case SystemButton::Minimize: return MouseAction::Minimize;
    case SystemButton::Alternate: return MouseAction::AlternateWindow;
    case SystemButton::Close: return MouseAction::Close;
    default: return MouseAction::None;
  }
}

keys::Action commandOf(const Viewer& v, FieldAction action) {
  switch (action) {
    case FieldAction::ToggleFreeze: return keys::Action::Freeze;
    case FieldAction::ToggleFocusRedirection:
      return v.dataEntry.open ? keys::Action::WarnRestriction : keys::Action::ToggleFocusRedirection;
    case FieldAction::ToggleDisplayMode: return keys::Action::ToggleComMode;
    case FieldAction::ToggleTranslation: return keys::Action::ToggleTranslation;
    case FieldAction::ToggleCharset: return keys::Action::SwapCharset;
    case FieldAction::OutputFile: return keys::Action::OutputFileKey;
    default: return keys::Action::None;  // the buttons act on release; the CRC field changes nothing
  }
}

// A left click's action on a control-line field, run as the same command as its key.
void runFieldAction(Viewer& v, keys::CommandExecutor* commands, FieldAction action) {
  if (action == FieldAction::CycleViewType) {
    if (!v.settings.comMode && viewing::cycleView(v.view, v.buffers())) v.screen.redrawFlags |= screen::kRedrawEverything;
    return;
  }
  keys::Command command;
  command.action = commandOf(v, action);
  if (action == FieldAction::OutputFile) command.letter = 'c';  // clear, or offer the choice
  if (commands && command.action != keys::Action::None) commands->perform(command);
}

bool focusBack(const Viewer& v) { return v.settings.focusRedirection; }

}  // namespace

void trackPointer(Viewer& v, ViewerWindow& window) {
  if (v.window.minimized) return;
  const ztree::Placement& p = v.placement;
  if (p.cursorInViewer) {
    storePosition(v.window, p.cursorInWindow.x, p.cursorInWindow.y);
    recognize(v, window, p.cursorInWindow.x, p.cursorInWindow.y);
    return;
  }
  // Outside the window: an open menu closes (its highlight with it) and nothing lies under the
  // pointer.
  v.window.pointerInside = false;
  if (v.panes.openMenu() >= 0) screen::ClosePane(v.panes, screen::SlotKind::Menu, v.screen.redrawFlags);
  screen::LeaveWindow(v.window.fields, v.window.capture != 0);
  showCursor(v, window);
}

MouseResult onMouseMove(Viewer& v, ViewerWindow& window, int x, int y, bool leftHeld) {
  WindowState& w = v.window;
  storePosition(w, x, y);
  MouseResult result;
  if (!leftHeld || !(w.capture & kLeftDown)) {  // a button pressed outside the window moves nothing
    recognize(v, window, x, y);
    paneHover(v, x, y);
    v.screen.redrawFlags |= screen::kRedrawTopLines;
    if (w.active) v.screen.redrawFlags |= screen::kRedrawBottomLines;
    return result;
  }
  if (w.drag == DragMode::ScrollBar) {
    if (y != w.originY && scrollBarUsable(v)) scrollBarDrag(v);
    w.originY = y;
    return result;
  }
  if (w.drag == DragMode::Content) {
    contentDrag(v);
    return result;
  }
  if (slidAside(v)) return result;
  if (w.pendingButton == SystemButton::ResizeCorner) result.windowChanged = dragResizeWindow(v, window);
  else if (w.pendingButton == SystemButton::None && w.drag == DragMode::WindowMove)
    result.windowChanged = dragMoveWindow(v, window);
  return result;
}

MouseResult onLeftButtonDown(Viewer& v, ViewerWindow& window, int x, int y, keys::CommandExecutor* commands) {
  WindowState& w = v.window;
  if (w.capture & kLeftDown) return {};
  press(v, window, x, y, kLeftDown);
  if (w.drag == DragMode::WindowMove) return {};
  const PanePress pane = paneLeftPress(v, x, y);
  if (pane.taken) {
    MouseResult result;
    result.paneTarget = pane.target;
    return result;
  }
  const screen::MouseFields& f = w.fields;
  switch (f.field) {
    case MouseField::Outside:
    case MouseField::Frame:
      return {};
    case MouseField::ScrollBar:
      if (scrollBarUsable(v)) {
        w.drag = DragMode::ScrollBar;
        scrollBarDrag(v);  // the view jumps to the pointer at once
      }
      return {};
    case MouseField::WorkArea:
      w.drag = DragMode::Content;
      w.fields.cursor = graphicView(v) ? CursorId::ClosedHand : CursorId::UpDown;
      showCursor(v, window);
      return {};
    case MouseField::ControlField:
      w.pendingButton = buttonOf(screen::FieldCharAt(f.fieldCode));
      if (w.pendingButton != SystemButton::None) {
        v.screen.redrawFlags |= screen::kRedrawEverything;  // the pressed button shows reversed
        return {};
      }
      break;
    default:
      break;
  }
  runFieldAction(v, commands, f.action);
  return {};
}

MouseResult onLeftButtonUp(Viewer& v, ViewerWindow& window, int x, int y) {
  WindowState& w = v.window;
  if (!(w.capture & kLeftDown)) return {};
  storePosition(w, x, y);
  release(v, window, kLeftDown);
  MouseResult result;
  result.paneTarget = paneLeftRelease(v, x, y);
  const SystemButton pending = w.pendingButton;
  w.pendingButton = SystemButton::None;
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
  if (pending != SystemButton::None &&
      pending == buttonOf(screen::FieldCharAt(screen::fieldCodeAt(v.screen.geometry, x, y)))) {
    result.action = actionOf(pending);
    if (result.action == MouseAction::Minimize) minimizeViewer(v, window);
    if (result.action != MouseAction::None) return result;
  }
  if (focusBack(v)) {
    result.focusZtree = true;
    v.screen.redrawFlags |= screen::kRedrawEverything;
  }
  return result;
}

MouseResult onRightButtonDown(Viewer& v, ViewerWindow& window, int x, int y) {
  press(v, window, x, y, kRightDown);
  WindowState& w = v.window;
  MouseResult result;
  result.helpPage = w.fields.helpPage;
  if (w.fields.helpPage) {
    openHelpForField(v, *w.fields.helpPage);  // area-sensitive help
    return result;
  }
  if (w.fields.field == MouseField::WorkArea && !w.fields.helpPage) {
    w.drag = DragMode::Selection;  // the crosshair follows the pointer while the button is held
    w.fields.cursor = CursorId::Crosshair;
    showCursor(v, window);
  }
  return result;
}

MouseResult onRightButtonUp(Viewer& v, ViewerWindow& window) {
  release(v, window, kRightDown);
  v.window.fields.cursor = CursorId::Arrow;
  showCursor(v, window);
  MouseResult result;
  result.focusZtree = focusBack(v);
  return result;
}

void onMouseWheel(Viewer& v, int delta, bool shift) {
  const WindowState& w = v.window;
  if (w.fields.field == MouseField::Outside || w.capture != 0 || v.settings.comMode) return;
  const bool up = delta >= 0;  // only the sign counts: a delta of -60 is a step down
  if (graphicView(v)) {
    if (zoomPictureCommand(v, up)) v.screen.redrawFlags |= screen::kRedrawEverything;
    return;
  }
  const bool moved = shift ? (up ? viewing::pageUp(v.view) : viewing::pageDown(v.view))
                           : (up ? viewing::wheelUp(v.view) : viewing::wheelDown(v.view));
  if (moved) v.screen.redrawFlags |= screen::kRedrawEverything;
}

}  // namespace ovra::viewer::shell
