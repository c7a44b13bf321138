/*
 * Gathers, from the viewer's separate records, the one value that the control lines are drawn
 * from. controlLineInputsOf() starts with a default ControlLineInputs and copies settings, file
 * view, CRC, picture, transform, keyboard and window state into it. What has nothing to show is
 * skipped and keeps its default: no nature or view type, no valid zbar record, no loaded picture,
 * no pointer over the work area. The two helpers translate the follow state and the mouse
 * position.
 */
#include "viewer/shell/control_line_state.h"

#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::shell {
namespace {

screen::FollowMark followMarkOf(ztree::FollowState state) {
  switch (state) {
    case ztree::FollowState::Frozen: return screen::FollowMark::Frozen;
    case ztree::FollowState::AutoRefresh: return screen::FollowMark::AutoRefresh;
    case ztree::FollowState::Following: break;
  }
  // Following leaves the switch and shares this return with any value outside the three cases. As
  // the switch has no default, a compiler can warn when a new FollowState has no mark.
  return screen::FollowMark::Following;
}

// Over the work area: the text column and row (1-based; the last column gives none), or in the
// graphic view the pixel from the work area's left edge and below its top edge.
void mouseCoordinates(const Viewer& v, screen::ControlLineInputs& in) {
  const screen::MouseFields& f = v.window.fields;
  const auto& g = v.screen.geometry;
  // Rows count from the window's top, control lines included. Outside the work area the function
  // returns early and mouseX and mouseY keep their defaults.
  if (!v.window.pointerInside || f.row < screen::kTopControlRows || f.row >= g.rows - screen::kBottomControlRows ||
      f.column < 0)
    return;
  if (!v.settings.comMode && v.view.viewType == viewing::ViewType::Graphic) {
    // Here x counts from 1 and y from 0: the work area's top left pixel gives 1 and 0.
    in.mouseX = v.window.mouseX - screen::kLeftMargin + 1;
    in.mouseY = v.window.mouseY - (screen::kTopMargin + screen::kTopControlRows * g.cellHeight);
  } else if (f.column < g.columns - 1) {
    // With 80 columns, columns 0 to 78 show as 1 to 79 and column 79 shows nothing.
    in.mouseX = f.column + 1;
    in.mouseY = f.row - screen::kTopControlRows + 1;
  }
}

}  // namespace

screen::ControlLineInputs controlLineInputsOf(Viewer& v, platform::Os& os) {
  screen::ControlLineInputs in;
  const viewing::FileViewState& view = v.view;
  in.lineAttribute = v.window.lineAttribute;
  in.follow = followMarkOf(v.zbar.followState);
  in.ztreeSynced = v.zbar.ztreeWindow != 0;
  in.ztreeWindowKnown = v.zbar.ztreeWindow != 0;
  in.focusRedirection = v.settings.focusRedirection;
  in.focusAfterClick = v.placement.viewerHasFocus;
  in.comMode = v.settings.comMode;
  in.comPortDigit = ' ';
  in.baudRate = v.settings.baud;
  // The enumerator's value is itself the letter shown, so a new FileNature or ViewType needs a
  // printable character as its value.
  if (view.nature != viewing::FileNature::None) in.natureLetter = char(view.nature);
  if (view.viewType != viewing::ViewType::None) in.viewTypeLetter = char(view.viewType);
  in.longestLine = view.fixedLineLength;
  in.lineCount = view.lineCount;
  in.linesBeforeTop = view.topRow;
  if (v.zbar.recordValid) in.path = ztree::pathAnsi(v.zbar, os.codePages);
  viewing::showCrcField(v.crc, view, in);
  in.charsetAnsi = view.oemAnsiSwap;
  if (v.picture.loaded) {
    in.pictureWidth = v.picture.block.width;
    in.pictureHeight = v.picture.block.height;
    in.zoomPercent = int(images::zoomPercent(v.picture.view));
    in.graphicFormat = std::string(v.picture.format.label, 3);
  }
  in.inspecting = view.nature == viewing::FileNature::IndexingText;  // it may still turn out Dump
  in.hitsShown = v.transform.hits.armed != 0;
  in.hitCount = v.transform.hits.count;
  in.outputFileName = v.transform.output.name;
  const keys::KeyboardState& keys = v.keys;
  in.moveResizeMode = keys.moveResizeMode;
  in.capsLock = keys.locks & keys::kCapsLock;
  in.numLock = keys.locks & keys::kNumLock;
  in.scrollLock = keys.locks & keys::kScrollLock;
  in.shift = keys.modifiers & keys::kShift;
  in.ctrl = keys.modifiers & keys::kCtrl;
  in.alt = keys.modifiers & keys::kAlt;
  in.lastKeyPrefix = keys::lastKeyPrefix(keys.lastClass);
  in.lastKeyCode = keys.lastCode;
  in.keyTrace = keys::keyTraceText(keys.trace);
  in.dataEntryOpen = v.dataEntry.open;
  const WindowState& w = v.window;
  // Only Minimize and Close are drawn pressed; a drag of the resize corner uses the same
  // pendingButton but is reported separately below.
  in.pressedButton = w.pendingButton == SystemButton::Minimize ? screen::PressedButton::Minimize
                     : w.pendingButton == SystemButton::Close  ? screen::PressedButton::Close
                                                               : screen::PressedButton::None;
  in.resizeDragging = w.pendingButton == SystemButton::ResizeCorner;
  mouseCoordinates(v, in);
  in.openMenu = v.panes.openMenu();
  return in;
}

}  // namespace ovra::viewer::shell
