/*
 * Turns a key code, its class, the held modifiers and the viewer's modes into a Command, without
 * performing it. decideCommand picks the route: ZTree's '~' codes go to altFromZtree, while its
 * '^' codes and local keys with Shift and Ctrl held go to commandTable. That function handles
 * move/resize mode and the wheel first, then searches kCommandRows. No state is kept between
 * calls, so equal contexts give equal commands.
 */
#include "viewer/keys/command_decision.h"

#include <array>

namespace ovra::viewer::keys {
namespace {

using ztree::FollowState;

// When a row of the command table applies.
enum class When : uint8_t { Always, NotMinimized, DataEntryOpen, Following, ComMode, ViewMode, GraphicView,
                            TextView, MouseOverField };

// One code may have several rows. A row with a narrower condition has to stand before the Always
// row of the same code, or it would never be reached: 0x2E clears the Com screen in Com mode and
// stops the sound otherwise.
struct Row {
  uint8_t code;
  When when;
  Command command;
};

// Fields the action does not use keep their defaults. This matters because Command's comparison
// covers every field, whatever the action.
constexpr Command act(Action a) { return Command{a}; }
constexpr Command help(HelpKey page) {
  Command c{Action::HelpPage};
  c.help = page;
  return c;
}
constexpr Command lettered(Action a, char letter) {
  Command c{a};
  c.letter = letter;
  return c;
}
constexpr Command navigate(Navigation n) {
  Command c{Action::Navigate};
  c.navigation = n;
  return c;
}
constexpr Command shifted(Action a, int dx, int dy) {
  Command c{a};
  c.dx = dx;
  c.dy = dy;
  return c;
}

// Distance of one Pan command; code 0x25, for example, gives dx = -64 and dy = 0.
constexpr int kPanPixels = 64;
constexpr int kShiftColumns = 10;

// The Sh/Ctrl commands, tested in this order; the first row whose code and condition match wins
// (a row with Action::None stops the search with nothing to do).
constexpr Row kCommandRows[] = {
    {0x0D, When::Always, act(Action::Escape)},
    {0x70, When::Always, help(HelpKey::KeyboardCommands)},
    {0x71, When::Always, help(HelpKey::Transformations)},
    {0xBF, When::Always, act(Action::ToggleMoveResize)},
    {0xDB, When::Always, act(Action::FontSmaller)},
    {0xDD, When::Always, act(Action::FontLarger)},
    {0x76, When::Always, act(Action::ToggleComMode)},
    {0x77, When::NotMinimized, act(Action::AlternateWindow)},
    {0x78, When::DataEntryOpen, act(Action::WarnRestriction)},
    {0x78, When::Always, act(Action::ToggleFocusRedirection)},
    {0x79, When::Always, act(Action::NextColorScheme)},
    {0x7A, When::Always, act(Action::None)},  // reserved
    {0x7B, When::Following, act(Action::ToggleTranslation)},
    {0x2E, When::ComMode, act(Action::ClearComScreen)},
    {0x2E, When::Always, act(Action::StopSound)},
    {0x08, When::Always, act(Action::MinimizeRestore)},
    {0xDC, When::Always, act(Action::ViewFileEntry)},
    {0x09, When::Always, act(Action::OutputFileKey)},
    {0x38, When::Always, act(Action::ToggleNoSlide)},
    {0x35, When::Always, act(Action::PriorityNormal)},
    {0x34, When::Always, act(Action::PriorityBelowNormal)},
    {0x33, When::Always, act(Action::ToggleAutoRefresh)},
    {0xBD, When::Always, act(Action::None)},
    // 0xD8 and 0xD9 over a field: see wheelCommand.
    {0x58, When::Always, act(Action::SwapCharset)},
    {0x49, When::Always, act(Action::ComCapture)},
    {0x4F, When::Always, act(Action::ComSend)},
    {0xBB, When::Always, act(Action::MemorizeCrc)},
    {0xBC, When::ComMode, act(Action::BaudDown)},
    {0xBE, When::ComMode, act(Action::BaudUp)},
    {0x75, When::ComMode, act(Action::ComPortEntry)},
    {0x72, When::ViewMode, act(Action::ReloadSettings)},
    {0x74, When::ViewMode, act(Action::SaveSettings)},
    {0x46, When::ViewMode, act(Action::Freeze)},
    {0x53, When::ViewMode, lettered(Action::LocalYEntry, 'S')},
    {0x52, When::ViewMode, lettered(Action::LocalYEntry, 'R')},
    {0x54, When::ViewMode, lettered(Action::LocalYEntry, 'T')},
    {0x50, When::ViewMode, lettered(Action::LocalYEntry, 'P')},
    {0x47, When::GraphicView, lettered(Action::ShowAs, 'G')},
    {0x07, When::GraphicView, lettered(Action::ShowAs, 'G')},
    {0x44, When::GraphicView, lettered(Action::ShowAs, 'D')},
    {0x48, When::GraphicView, lettered(Action::ShowAs, 'H')},
    {0x41, When::GraphicView, lettered(Action::ShowAs, 'A')},
    {0x21, When::GraphicView, act(Action::ZoomIn)},
    {0x6B, When::GraphicView, act(Action::ZoomIn)},
    {0x22, When::GraphicView, act(Action::ZoomOut)},
    {0x6D, When::GraphicView, act(Action::ZoomOut)},
    {0x25, When::GraphicView, shifted(Action::Pan, -kPanPixels, 0)},
    {0x26, When::GraphicView, shifted(Action::Pan, 0, -kPanPixels)},
    {0x27, When::GraphicView, shifted(Action::Pan, kPanPixels, 0)},
    {0x28, When::GraphicView, shifted(Action::Pan, 0, kPanPixels)},
    {0x44, When::TextView, lettered(Action::ShowAs, 'D')},
    {0x48, When::TextView, lettered(Action::ShowAs, 'H')},
    {0x41, When::TextView, lettered(Action::ShowAs, 'A')},
    {0x47, When::TextView, lettered(Action::ShowAs, 'G')},
    {0x20, When::TextView, act(Action::NextHit)},
    {0x25, When::TextView, shifted(Action::ShiftHorizontal, -kShiftColumns, 0)},
    {0x27, When::TextView, shifted(Action::ShiftHorizontal, kShiftColumns, 0)},
    {0x26, When::TextView, navigate(Navigation::LineUp)},
    {0x28, When::TextView, navigate(Navigation::LineDown)},
    {0x21, When::TextView, navigate(Navigation::PageUp)},
    {0x22, When::TextView, navigate(Navigation::PageDown)},
    {0x24, When::TextView, navigate(Navigation::First)},
    {0x23, When::TextView, navigate(Navigation::Last)},
    {0x6D, When::TextView, navigate(Navigation::TenThousandUp)},
    {0x6B, When::TextView, navigate(Navigation::TenThousandDown)},
};

// ViewMode means only that Com mode is off. GraphicView and TextView look at viewType alone, so
// their rows can match in Com mode too, and with viewType 0 neither kind matches.
bool applies(When when, const CommandContext& c) {
  switch (when) {
    case When::Always: return true;
    case When::NotMinimized: return !c.minimized;
    case When::DataEntryOpen: return c.dataEntryOpen;
    case When::Following: return c.followState == FollowState::Following;
    case When::ComMode: return c.comMode;
    case When::ViewMode: return !c.comMode;
    case When::GraphicView: return c.viewType == 'G';
    case When::TextView: return c.viewType == 'A' || c.viewType == 'D' || c.viewType == 'H';
    case When::MouseOverField: return c.mouseOverField;
  }
  // Reached only by a value outside the enum, whose row then never matches.
  return false;
}

bool isArrow(uint8_t code) { return code >= 0x25 && code <= 0x28; }

// Left, Up, Right, Down as a step of -1 or +1 along x or y.
Command arrowStep(Action a, uint8_t code) {
  // Indexed by code - 0x25, so callers must check isArrow first; any other code would read outside
  // the arrays. Code 0x27 gives index 2, hence dx = 1 and dy = 0.
  static constexpr int kDx[] = {-1, 0, 1, 0};
  static constexpr int kDy[] = {0, -1, 0, 1};
  return shifted(a, kDx[code - 0x25], kDy[code - 0x25]);
}

bool isWheel(uint8_t code) { return code == kWheelUpCode || code == kWheelDownCode; }

Command commandTable(const CommandContext& c) {
  // Tested before everything else, so this mode suspends the whole table: apart from 0x0D and the
  // arrows, each code gives None, wheel codes included.
  if (c.moveResizeMode) {
    if (c.code == 0x0D) return act(Action::Escape);
    if (!isArrow(c.code)) return act(Action::None);
    Command move = arrowStep(Action::MoveWindow, c.code);
    // True only when Shift is held without Ctrl or Alt. Local keys reach this function with both
    // Shift and Ctrl down, so one-pixel moves come from ZTree's '^' codes.
    move.fine = (c.modifiers & (kShift | kCtrl | kAlt)) == kShift;
    return move;
  }
  // The table has no rows for the wheel codes, so away from a field they fall through to None.
  if (isWheel(c.code) && c.mouseOverField)
    return wheelCommand(c.code == kWheelDownCode, false, c.comMode, c.viewType);
  // A row whose condition fails does not end the search; a later row with the same code may still
  // match.
  for (const Row& row : kCommandRows)
    if (row.code == c.code && applies(row.when, c)) return row.command;
  return act(Action::None);
}

// '~' keys from ZTree: its Alt keys.
Command altFromZtree(const CommandContext& c) {
  // Comes first, so exit works in move/resize mode as well.
  if (c.code == 0x73) return act(Action::Exit);
  // Here the wheel is tested ahead of move/resize mode, so unlike in commandTable it keeps working
  // there. It moves by pages instead of three lines.
  if (isWheel(c.code) && c.mouseOverField)
    return wheelCommand(c.code == kWheelDownCode, true, c.comMode, c.viewType);
  if (c.code == 0x0D) return act(Action::Escape);
  // The same arrows that move the window through commandTable resize it here. Outside move/resize
  // mode they give None.
  if (c.moveResizeMode && isArrow(c.code)) return arrowStep(Action::ResizeWindow, c.code);
  return act(Action::None);
}

}  // namespace

// The order of tests matters: Com mode overrides the view, and the Graphic view ignores `page`.
// Every other viewType, 0 included, navigates. Wheel down gives ZoomOut in 'G' with or without
// `page`, but PageDown or ThreeDown in 'D'.
Command wheelCommand(bool down, bool page, bool comMode, char viewType) {
  if (comMode) return act(Action::None);
  if (viewType == 'G') return act(down ? Action::ZoomOut : Action::ZoomIn);
  if (page) return navigate(down ? Navigation::PageDown : Navigation::PageUp);
  return navigate(down ? Navigation::ThreeDown : Navigation::ThreeUp);
}

Command decideCommand(const CommandContext& c) {
  // ZTree's classes are decided before the modifiers are looked at, so its codes run whatever keys
  // are held locally.
  if (c.commandClass == kClassAltFromZtree) return altFromZtree(c);
  if (c.commandClass == kClassCtrlFromZtree) return commandTable(c);
  // Alt is tested before Shift and Ctrl, so holding all three never reaches the table. Exit is
  // code 0xE3 on this route, but 0x73 in altFromZtree.
  if (c.modifiers & kAlt) return act(c.code == 0xE3 ? Action::Exit : Action::None);  // Alt+F4
  // Masking and then comparing demands both modifiers; Shift or Ctrl alone gives None.
  if ((c.modifiers & kShiftCtrl) != kShiftCtrl) return act(Action::None);
  return commandTable(c);
}

}  // namespace ovra::viewer::keys
